/*
 * Carries the presets of a modulation editor between the editor, files and the clipboard. The menu
 * and the arrows work on indices into presetFileList, which follows the kept folder list; an index
 * becomes a file in presetFileAt, is read and then applied through the derived handler as one user
 * action. Saving goes the other way, from createPresetXml through writeTo. currentPresetPath ties
 * both together: loading and saving as set it, and plain saving and stepping start from it.
 */
#include "gui/modulation/ModPresetHandlerBase.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/MidiFxPresetIO.h"
#include "gui/kit/PanelHost.h"

#include <cerrno>

namespace
{
    /** A folder text that can be listed, opened or saved into. */
    bool modPresetFolderUsable (const juce::String& folder)
    {
        // The text is tested before a File is made of it, since JUCE asserts on a relative path.
        return folder.isNotEmpty() && juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory();
    }
}

ModPresetHandlerBase::ModPresetHandlerBase (Kind handlerKind, const juce::String& extension)
    : presetExtension (extension), kind (handlerKind)
{
}

ModPresetHandlerBase::~ModPresetHandlerBase() = default;

PanelHost* ModPresetHandlerBase::findHost()
{
    // Looked up at each use, because the owner may not sit in an editor yet, or no longer; callers
    // have to handle null.
    return getPresetOwner().findParentComponentOfClass<PanelHost>();
}

juce::Component& ModPresetHandlerBase::anchorOr (juce::Component* alertAnchor)
{
    return alertAnchor != nullptr ? *alertAnchor : getPresetOwner();
}

juce::String ModPresetHandlerBase::readPresetFolder()
{
    auto* host = findHost();

    if (host == nullptr)
        return {};

    const auto& processor = host->getProcessor();
    return kind == Kind::stepLfo ? processor.stepLfoPresetFolder : processor.mpeEnvPresetFolder;
}

//==============================================================================
void ModPresetHandlerBase::buildPresetMenu (juce::PopupMenu& menu)
{
    if (kind == Kind::stepLfo)
        menu.setLookAndFeel (&*menuLook);

    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addItem (copyId, "Copy to Clipboard");
    menu.addItem (pasteId, "Paste From Clipboard");
    menu.addSeparator();

    // Without a folder the old list goes too: its ids must not load files of another folder.
    const auto folder = readPresetFolder();
    updatePresetList (folder);

    // No item is ticked: the current file shows in the preset bar, not in the menu.
    auto list = presetList.menuFor (-1);

    for (juce::PopupMenu::MenuItemIterator it (list); it.next();)
        menu.addItem (std::move (it.getItem()));

    menu.addSeparator();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
}

void ModPresetHandlerBase::updatePresetList (const juce::String& folder)
{
    // The copy changes only together with the kept list, so the ids of the menu and the paths they
    // load stay in step.
    if (presetList.update (folder, presetExtension))
        presetFileList = presetList.getPaths();
}

int ModPresetHandlerBase::steppedIndex (const juce::StringArray& paths, bool next, const juce::String& currentPath)
{
    const auto count = paths.size();

    // With nothing loaded either arrow goes to the first file.
    if (count == 0 || currentPath.isEmpty())
        return 0;

    // With three files, next from index 2 gives 3 and wraps to 0, previous from 0 gives -1 and
    // wraps to 2. A path no longer listed has index -1: next then gives the first file, and
    // previous, at -2, the last.
    const auto i = paths.indexOf (currentPath);
    const auto target = next ? i + 1 : i - 1;

    if (target >= count)
        return 0;

    return target < 0 ? count - 1 : target;
}

int ModPresetHandlerBase::adjacentPresetIndex (bool next, const juce::String& currentPath)
{
    updatePresetList (readPresetFolder());

    // The rule is passed as a function, not as a finished index, because a second walk may change
    // the paths and the step must be worked out on the new ones.
    const auto target = presetList.chooseListed ([next, &currentPath] (const juce::StringArray& paths)
    {
        return steppedIndex (paths, next, currentPath);
    });

    // The list is walked again when the file stepped to was gone.
    presetFileList = presetList.getPaths();

    // With nothing loaded the stepping state stays.
    if (presetFileList.size() > 0 && currentPath.isNotEmpty())
        currentPresetIndex = target;

    return target;
}

//==============================================================================
void ModPresetHandlerBase::handleMenuResult (int menuId, juce::Component* alertAnchor)
{
    switch (menuId)
    {
        case saveId:
        case saveAsId:      savePreset (menuId, alertAnchor); break;
        case copyId:        copyToClipboard(); break;
        case pasteId:       pasteFromClipboard(); break;
        case openFolderId:  openPresetFolder (anchorOr (alertAnchor)); break;
        case setFolderId:   choosePresetFolder(); break;

        default:
            // Id 1008 loads entry 2. A dismissed menu returns 0, which gives -1006 and falls
            // outside the range.
            if (juce::isPositiveAndBelow (menuId - firstPresetId, presetFileList.size()))
                loadPresetFile (menuId - firstPresetId);
            break;
    }
}

void ModPresetHandlerBase::savePreset (int menuId, juce::Component* alertAnchor)
{
    auto& anchor = anchorOr (alertAnchor);

    // A listed file becomes current before it is read; only one that still reads as a preset is
    // replaced, anything else is saved as a new file.
    const auto current = juce::File::isAbsolutePath (currentPresetPath) ? juce::File (currentPresetPath) : juce::File();

    // The file is read last, so "Save as" and an empty path go straight to the chooser without
    // touching the disk.
    if (menuId != saveId || current == juce::File() || MidiFxPresetIO::readPresetXml (current, presetNames()) == nullptr)
    {
        saveAs (anchor);
        return;
    }

    juce::Component::SafePointer<juce::Component> owner (&getPresetOwner());

    // The answer arrives later, so the callback tests the owner before it touches a member. The
    // file is captured by value: loading another preset while the question is open does not
    // redirect the write, though the content and the preset name are taken at the time of the
    // answer.
    MidiFxPresetIO::confirmReplace (anchor, [this, owner, current] (bool replace)
    {
        if (owner == nullptr || ! replace)
            return;

        // The envelope names the file after itself; the step LFO keeps its preset name.
        const auto name = kind == Kind::envelope ? current.getFileNameWithoutExtension() : presetName.toString();
        writeTo (current, name);
    });
}

void ModPresetHandlerBase::saveAs (juce::Component& anchor)
{
    // The step LFO returns to the folder it last saved into; the envelope starts from its preset
    // folder each time.
    const auto folder = kind == Kind::stepLfo && lastSaveFolder.isNotEmpty() ? lastSaveFolder : readPresetFolder();

    if (! modPresetFolderUsable (folder))
    {
        showFolderNotFound (anchor);
        return;
    }

    MidiFxPresetIO::chooseNewPresetFile (chooser, getPresetOwner(), anchor, juce::File (folder), presetExtension,
                                         [this] (const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();

        // The preset state follows the file only when it was written.
        if (! writeTo (file, name))
            return;

        currentPresetPath = file.getFullPathName();
        lastSaveFolder = file.getParentDirectory().getFullPathName();
        presetName = name;
    });
}

bool ModPresetHandlerBase::writeTo (const juce::File& file, const juce::String& name)
{
    // A folder in the file's place is refused by the write too, and said so.
    const auto xml = createPresetXml (true, name);
    // A missing document counts as an I/O error, so it takes the same path as a failed write and
    // returns false to the caller.
    const auto written = xml != nullptr ? MidiFxPresetIO::writePresetXml (file, *xml) : FileReplace::Result { EIO };

    if (written)
        presetList.noteSaved (file.getFullPathName());

    MidiFxPresetIO::showSaveFailure (getPresetOwner(), written);
    return written.wasOk();
}

//==============================================================================
void ModPresetHandlerBase::copyToClipboard()
{
    // Without a document the clipboard keeps what it holds.
    if (const auto xml = createPresetXml (false, presetName.toString()))
        MidiFxPresetIO::copyToClipboard (xml->toString());
}

void ModPresetHandlerBase::pasteFromClipboard()
{
    // Text that does not parse as a preset of this kind leaves the editor and the name as they
    // are.
    const auto xml = MidiFxPresetIO::parsePresetText (MidiFxPresetIO::clipboardText(), presetNames());

    if (xml == nullptr)
        return;

    applyPresetAsAction (*xml, true);

    // A pasted envelope keeps the name shown; pasted steps take the name they carry.
    if (kind == Kind::stepLfo)
        presetName = xml->getStringAttribute ("presetname");
}

void ModPresetHandlerBase::applyPresetAsAction (const juce::XmlElement& preset, bool fromClipboard)
{
    // Whatever the preset changes is one action of the user's.
    const KovaUserAction action (getPresetOwner());
    applyPresetXml (preset, fromClipboard);
}

KovaXmlNames ModPresetHandlerBase::presetNames()
{
    KovaXmlNames names;

    // The file and the clipboard document may differ in their names, so both are collected. The
    // preset name is left empty because only element and attribute names count here, not values.
    for (const auto forFile : { true, false })
        if (const auto xml = createPresetXml (forFile, {}))
            names.addElement (*xml);

    return names;
}

juce::File ModPresetHandlerBase::presetFileAt (int index)
{
    // A bad index or a vanished file returns before any state is set, so the current path and
    // index still belong to the earlier preset.
    if (! juce::isPositiveAndBelow (index, presetFileList.size()))
        return {};

    const auto path = presetFileList[index];

    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return {};

    // Current before it is read, so that the arrows step past a file that is refused.
    currentPresetPath = path;
    currentPresetIndex = index;
    return juce::File (path);
}

bool ModPresetHandlerBase::loadPresetFile (int index)
{
    const auto file = presetFileAt (index);

    if (file == juce::File())
        return false;

    // When the file is refused, the editor and presetName stay, but presetFileAt has already made
    // it the current file.
    const auto xml = MidiFxPresetIO::readPresetXml (file, presetNames());

    if (xml == nullptr)
        return false;

    applyPresetAsAction (*xml, false);
    // A preset without this attribute leaves the name empty, since JUCE returns an empty string
    // for a missing attribute.
    presetName = xml->getStringAttribute ("presetname");
    return true;
}

//==============================================================================
void ModPresetHandlerBase::openPresetFolder (juce::Component& anchor)
{
    const auto folder = readPresetFolder();

    if (modPresetFolderUsable (folder))
        MidiFxPresetIO::openFolder (juce::File (folder));
    else
        showFolderNotFound (anchor);
}

void ModPresetHandlerBase::choosePresetFolder()
{
    const auto entry = readPresetFolder();
    // The chooser opens one level up, where the present folder is itself an entry; without an
    // absolute path it gets no start folder.
    const auto start = juce::File::isAbsolutePath (entry) ? juce::File (entry).getParentDirectory() : juce::File();
    const MidiFxPresetIO::ChooserRequest request { "Select Preset Folder", start, {}, false };
    juce::Component::SafePointer<juce::Component> owner (&getPresetOwner());

    MidiFxPresetIO::launchChooser (chooser, request, [this, owner] (const juce::File& chosen)
    {
        if (owner == nullptr || chosen == juce::File() || ! chosen.isDirectory())
            return;

        // Looked up again, because the owner may have left its editor while the chooser was open.
        auto* host = findHost();

        if (host == nullptr)
            return;

        auto& processor = host->getProcessor();
        (kind == Kind::stepLfo ? processor.stepLfoPresetFolder : processor.mpeEnvPresetFolder) = chosen.getFullPathName();
        // The new folder is set before the settings are saved, so it holds for this session even
        // when saving fails. The preset list is not walked here; the next menu or arrow step does
        // that.
        MidiFxPresetIO::showSaveFailure (*owner, processor.saveSettings());
    });
}

void ModPresetHandlerBase::showFolderNotFound (juce::Component& anchor)
{
    auto* host = findHost();
    auto& parent = host != nullptr ? host->getHostComponent() : *anchor.getTopLevelComponent();
    // Both sides of the notice come from the width: a parent 1000 wide gives 300 x 100. Without a
    // host the top-level component of the anchor serves as parent.
    const auto w = (float) parent.getWidth();
    MidiFxPresetIO::showFolderNotFound (anchor, parent, { (int) (0.3f * w), (int) (0.1f * w) });
}

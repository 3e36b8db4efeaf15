/*
 * Carries preset documents between text and XML trees, and runs the dialogs, notices and clipboard
 * access around them. Text coming in, from a file or a paste, passes KovaTextGate under one set of
 * limits; a tree going out is made writable, serialised in memory and handed to FileReplace. The
 * interactions share one static set of hooks: a hook that is set takes the call over, and the
 * system path below it is skipped. Saving under a new name chains the chooser, the extension and
 * the overwrite question, and may loop back to the chooser, so its callbacks check that their
 * components still exist.
 */
#include "gui/kit/MidiFxPresetIO.h"

#include "core/KovaTextGate.h"
#include "core/StateBounds.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KovaMessageWindow.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/PanelHost.h"

#include <cerrno>

namespace
{
    // Files and pasted text share these limits, so a preset that can be loaded can also be pasted.
    // Only the byte limit is set here; the others keep the gate's defaults.
    KovaTextGate::Limits presetLimits()
    {
        KovaTextGate::Limits limits;
        limits.maxBytes = (size_t) MidiFxPresetIO::maxPresetBytes;
        return limits;
    }

    /** A message on the kit's message window, in a call-out of the given size inside parent
        pointing at anchor. */
    void launchMessageCallOut (const juce::String& message, juce::Component& anchor, juce::Component& parent,
                               juce::Rectangle<int> size)
    {
        const SpinLockedShared<ThemePalette> palette;
        const juce::Colour black (0xff000000);
        auto window = std::make_unique<KovaMessageWindow> (message, (*palette)[120], (*palette)[121], black, black, black, black);
        window->setSize (size.getWidth(), size.getHeight());
        // The call-out box takes ownership of the window and this returns at once. The area must
        // be in parent's coordinates because parent will hold the box, and the window needs its
        // size beforehand, since the box is laid out around it.
        juce::CallOutBox::launchAsynchronously (std::move (window), parent.getLocalArea (&anchor, anchor.getLocalBounds()),
                                                &parent);
    }

    // Built on first use and shared by every caller in the process, with all members null until
    // setHooks fills them.
    MidiFxPresetIO::Hooks& hooks()
    {
        static MidiFxPresetIO::Hooks h;
        return h;
    }
}

std::unique_ptr<juce::XmlElement> MidiFxPresetIO::readPresetXml (const juce::File& file, const KovaXmlNames& names)
{
    // Only a regular file is opened: a FIFO in a preset's place would block the menu for good.
    return KovaTextGate::readXmlFile (file, names, presetLimits());
}

std::unique_ptr<juce::XmlElement> MidiFxPresetIO::parsePresetText (const juce::String& text, const KovaXmlNames& names)
{
    return KovaTextGate::parseXml (text, names, presetLimits());
}

FileReplace::Result MidiFxPresetIO::writePresetXml (const juce::File& target, const juce::XmlElement& element)
{
    // A name typed or taken from a file may hold characters XML cannot carry: written as they
    // are, they would make the preset unreadable.
    juce::XmlElement writable (element);
    // Works on the copy, so the caller's tree keeps its names as they were.
    StateBounds::makeWritable (writable);

    juce::MemoryOutputStream text;
    writable.writeTo (text);
    // FileReplace gets the finished document in one block, so target is not touched while the XML
    // is still being produced.
    return FileReplace::write (target, text.getData(), text.getDataSize());
}

juce::File MidiFxPresetIO::withExtension (const juce::File& chosen, const juce::String& extension)
{
    // The extension must include its dot, because getFileExtension returns one. With ".abc",
    // "Lead.ABC" is kept as it is.
    if (chosen.getFileExtension().equalsIgnoreCase (extension))
        return chosen;

    // Appends instead of replacing, so a dot within the name survives: "Lead.v2" becomes
    // "Lead.v2.abc", not "Lead.abc".
    return juce::File (chosen.getFullPathName() + extension);
}

juce::String MidiFxPresetIO::readPresetFolder (const PanelHost* host, int index)
{
    // The index check also refuses negative values, so the cast to size_t below cannot wrap.
    if (host == nullptr || ! juce::isPositiveAndBelow (index, PluginSettingState::numMidiFxPresetFolders))
        return {};

    return host->getProcessor().midiFxPresetFolders[(size_t) index];
}

FileReplace::Result MidiFxPresetIO::storeUnitPresetFolder (PanelHost* host, int index, const juce::String& folder)
{
    // Without a host or a valid index nothing is stored or saved, and the caller gets a
    // default-constructed result.
    if (host == nullptr || ! juce::isPositiveAndBelow (index, PluginSettingState::numMidiFxPresetFolders))
        return {};

    auto& processor = host->getProcessor();
    // The entry changes before the save. If the save fails it is not put back, so the new folder
    // stays in use by this processor.
    processor.midiFxPresetFolders[(size_t) index] = folder;
    return processor.saveSettings();
}

//==============================================================================
MidiFxPresetIO::Hooks MidiFxPresetIO::setHooks (Hooks newHooks)
{
    // After the swap the by-value parameter holds the previous hooks. Passing the returned set
    // back in restores them; passing an empty Hooks returns to the system dialogs.
    std::swap (hooks(), newHooks);
    return newHooks;
}

void MidiFxPresetIO::launchChooser (std::unique_ptr<juce::FileChooser>& holder, const ChooserRequest& request,
                                    ChooserCallback onChosen)
{
    if (hooks().chooseFile != nullptr)
    {
        // The hook receives the callback itself and may answer before this returns; holder stays
        // untouched.
        hooks().chooseFile (request, std::move (onChosen));
        return;
    }

    // Replaces, and so destroys, a chooser left from an earlier call. The new one must stay in
    // holder until the answer comes, because launchAsync returns at once.
    holder = std::make_unique<juce::FileChooser> (request.title, request.start, request.pattern);
    // Saving selects a file, while opening selects a directory only: the open mode serves for
    // picking preset folders.
    const auto flags = request.saving
                           ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    // The overwrite check runs in the callback, after the extension is known.
    holder->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        callback (chooser.getResult());
    });
}

void MidiFxPresetIO::chooseNewPresetFile (std::unique_ptr<juce::FileChooser>& holder, juce::Component& owner,
                                          juce::Component& anchor, const juce::File& folder, const juce::String& extension,
                                          std::function<void (const juce::File&)> write)
{
    const ChooserRequest request { "save preset as...", folder, "*" + extension, true };
    // Both callbacks below can run long after this call returns; these pointers become null when
    // their component is deleted.
    juce::Component::SafePointer<juce::Component> safeOwner (&owner), safeAnchor (&anchor);
    // The lambda cannot copy the unique_ptr, so it keeps the address. That address is good only
    // while owner lives, hence the check of safeOwner before each use.
    auto* holderPtr = &holder;

    // Capturing by value copies folder, extension and write, although they came in as references,
    // so they outlast the caller's variables.
    launchChooser (holder, request, [=] (const juce::File& chosen)
    {
        if (safeOwner == nullptr || safeAnchor == nullptr || chosen == juce::File())
            return;

        const auto file = withExtension (chosen, extension);

        if (! file.exists())
        {
            write (file);
            return;
        }

        // The chooser checked the name as typed; with its extension it may name an existing file.
        askOverwrite (*safeAnchor, [=] (int choice)
        {
            // Checked again, because either component may have gone while the question was open.
            if (safeOwner == nullptr || safeAnchor == nullptr)
                return;

            // Choice 1 starts over from the same folder with the same write function. Any other
            // value leaves the disk alone.
            if (choice == 0)
                write (file);
            else if (choice == 1)
                chooseNewPresetFile (*holderPtr, *safeOwner, *safeAnchor, folder, extension, write);
        });
    });
}

void MidiFxPresetIO::askOverwrite (juce::Component& anchor, std::function<void (int)> onChoice)
{
    if (hooks().askOverwrite != nullptr)
    {
        hooks().askOverwrite (anchor, std::move (onChoice));
        return;
    }

    // With no KitHost above anchor the question cannot be asked: onChoice is never called, so
    // nothing is overwritten.
    if (auto* host = anchor.findParentComponentOfClass<KitHost>())
        host->askOverwrite (anchor, std::move (onChoice));
}

void MidiFxPresetIO::askOverwrite (KovaStrata2_GuiBase& asker, juce::Component& anchor)
{
    if (hooks().askOverwrite != nullptr)
    {
        // The hook may answer after the panel has been deleted, so the answer reaches it through a
        // safe pointer and is dropped if it is gone.
        hooks().askOverwrite (anchor, [safeAsker = juce::Component::SafePointer<KovaStrata2_GuiBase> (&asker)] (int choice)
        {
            if (safeAsker != nullptr)
                safeAsker->handleOverwriteChoice (choice);
        });
        return;
    }

    asker.confirmOverwrite (anchor);
}

// Unlike askOverwrite this needs no KitHost, as the box is only associated with anchor, and it
// reports a refusal too, so onAnswer can clean up after either answer.
void MidiFxPresetIO::confirmReplace (juce::Component& anchor, std::function<void (bool replace)> onAnswer)
{
    if (hooks().confirmReplace != nullptr)
    {
        hooks().confirmReplace (anchor, std::move (onAnswer));
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ({})
                             .withMessage ("Overwrite existing file?")
                             .withButton ("OK")
                             .withButton ("Cancel")
                             .withAssociatedComponent (&anchor);

    // The first button answers 1, the second and a dismissed box 0.
    juce::AlertWindow::showAsync (options, [answer = std::move (onAnswer)] (int result) { answer (result == 1); });
}

void MidiFxPresetIO::showFolderNotFound (juce::Component& anchor, juce::Component& parent, juce::Rectangle<int> size)
{
    if (hooks().folderNotFound != nullptr)
    {
        hooks().folderNotFound (anchor, parent, size);
        return;
    }

    launchMessageCallOut ("Preset folder not found", anchor, parent, size);
}

juce::String MidiFxPresetIO::describeSaveFailure (int error)
{
    // Expects an errno value. Codes not listed, 0 included, fall to the general message.
    switch (error)
    {
        case ENOSPC:
        case EDQUOT:        return "The disk is full";
        case ENAMETOOLONG:  return "The name is too long";
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case ENOENT:        return "The folder cannot be written";
        default:            return "The file could not be saved";
    }
}

void MidiFxPresetIO::showSaveFailure (juce::Component& anchor, const FileReplace::Result& result)
{
    // A result converts to true when the save worked, so callers can pass each result without
    // testing it first.
    if (result)
        return;

    // Worked out before the hook is consulted, so a hook receives the same words the user would
    // see.
    const auto message = describeSaveFailure (result.error);

    if (hooks().saveFailed != nullptr)
    {
        hooks().saveFailed (anchor, message);
        return;
    }

    // Outside an editor there is no one to tell: the save has changed nothing.
    if (auto* parent = findHostComponent (anchor))
    {
        // Both sides scale with the host's width, not its height: a host 1000 pixels wide gives a
        // call-out of 300 by 100.
        const auto w = (float) parent->getWidth();
        launchMessageCallOut (message, anchor, *parent, { (int) (0.3f * w), (int) (0.1f * w) });
    }
}

void MidiFxPresetIO::openFolder (const juce::File& folder)
{
    if (hooks().openFolder != nullptr)
        hooks().openFolder (folder);
    else
        folder.startAsProcess();
}

void MidiFxPresetIO::copyToClipboard (const juce::String& text)
{
    if (hooks().writeClipboard != nullptr)
        hooks().writeClipboard (text);
    else
        juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String MidiFxPresetIO::clipboardText()
{
    // A hook replaces the clipboard completely; an empty answer from it does not fall back to the
    // system's.
    if (hooks().readClipboard != nullptr)
        return hooks().readClipboard();

    return juce::SystemClipboard::getTextFromClipboard();
}

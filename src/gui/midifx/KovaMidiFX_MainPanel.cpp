/*
 * Runs the effect rack window: it lays out rack, tab and recorder, remembers the scroll position,
 * and saves and loads rack presets. Scrolling starts a short timer whose callback writes the
 * position to the state tree as a fraction of the rack's width, and each layout applies that
 * fraction again. The menu is built afresh whenever it opens, which also refreshes the preset
 * folder and file list that its result is later looked up in. Preset files pass through a name
 * filter and a document check before the rack changes, and currentPreset moves only after a
 * successful load or write.
 */
#include "gui/midifx/KovaMidiFX_MainPanel.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KitLayout.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/MidiFxPresetIO.h"
#include "gui/kit/PanelHost.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/midifx/MidiFxColours.h"

namespace
{
    enum RackMenuId
    {
        rackSaveId = 1000,
        rackSaveAsId,
        rackOpenFolderId,
        rackSetFolderId,
        rackInitialiseId,
        rackMinimiseAllId,
        rackMaximiseAllId,
        // Has to stay last: preset entries count up from here, so an id added after it would
        // collide with the first preset.
        rackFirstPresetId
    };

    constexpr int rackPresetEntry = 9; // after the nine unit types
    constexpr float frameCorner = 4.0f;
    constexpr float frameOutline = 1.5f;
    constexpr int panelInset = 5; // between the recorder's frame and its panel
    constexpr int viewTimer = 0;
    // Counted from the latest movement, since each scroll event starts the timer again; a long
    // drag is stored once, after it comes to rest.
    constexpr int viewStoreDelayMs = 300;

    using kit::trunc;
}

// Sets up the recorder, the tab buttons and the viewport, then builds the rack if the state's
// processor is of the expected type. Without it rackContent stays null, which is why the methods
// below test it before use. No bounds are set here; resized does that and also restores the scroll
// position.
KovaMidiFX_MainPanel::KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree,
                                            MidiRecData& recorderData)
    : recorderPanel (recorderData),
      stateTree (std::move (midiFxTree)),
      presetFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                        .getChildFile ("KOVA-Plugins/KOVA-MidiFX/Rack")
                        .getFullPathName()),
      presetList (PresetFolderList::Layout::flat, rackFirstPresetId)
{
    addAndMakeVisible (recorderPanel);
    recorderPanel.attachParameters (state);

    const auto& p = *themePalette;

    for (auto* b : { &menuButton, &lockButton })
    {
        addAndMakeVisible (*b);
        b->setLookAndFeel (&menuLaf.get());
        b->setTooltip ("Midi FX Menu: ");
        b->setOpaque (true);
        b->setColour (juce::TextButton::buttonColourId, p[5]);
        b->setColour (juce::TextButton::buttonOnColourId, MidiFxColours::darkened (p[111], 0.5f));
        b->setColour (juce::TextButton::textColourOnId, MidiFxColours::darkened (p[111], 0.5f));
        b->setColour (juce::TextButton::textColourOffId, MidiFxColours::brighter (p[111], 2.0f));
    }

    menuButton.onClick = [this] { showRackMenu (menuButton); };

    // Replaces the look, tooltip and some of the colours that the loop above gave both buttons.
    lockButton.setLookAndFeel (&lockLaf.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("If lock is active, midi fx units will ignore preset change");
    lockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
    lockButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    lockButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    lockButton.getProperties().set ("reduce", 0.13);
    // Shows the stored lock without a notification, so that opening the window writes nothing back
    // to the state.
    lockButton.setToggleState (getRackLock() > 0, juce::dontSendNotification);
    lockButton.onClick = [this]
    {
        if (stateTree.isValid())
            stateTree.setProperty (lockId, lockButton.getToggleState() ? 1 : 0, nullptr);
    };

    addAndMakeVisible (viewport);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.addListener (this);

    // The effect models are the processor's; the window reaches them through its parameters.
    if (auto* processor = dynamic_cast<Kovastrata2_freeAudioProcessor*> (&state.processor))
    {
        rackContent = std::make_unique<KovaMidiFX_RackContentPanel> (MidiFxRackSources::fromProcessor (*processor));
        // The false leaves ownership with rackContent; the viewport must not delete the component
        // as well.
        viewport.setViewedComponent (rackContent.get(), false);
    }

    viewport.setScrollBarsShown (false, true, false, false);
    // Keeps the bar visible even when the whole rack fits the view.
    bar.setAutoHide (false);
    bar.setLookAndFeel (&baseLaf.get());
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
    bar.setColour (juce::ScrollBar::backgroundColourId, MidiFxColours::brighter (p[5], 0.12f));
    // Lets mouseWheelMove hear wheel events that land on the bar itself.
    bar.addMouseListener (this, true);

    setOpaque (true);
}

KovaMidiFX_MainPanel::~KovaMidiFX_MainPanel()
{
    // Only a scroll still waiting to be stored: a position the view could not take (a rack that
    // fits the window) stays as the state holds it.
    if (isTimerRunning (viewTimer))
        storeViewPosition();

    // From here the order matters: the timer and both listeners go first, so that a bar moving
    // while the view is taken apart cannot start the timer again. Then the viewport lets go of the
    // content before the content is deleted.
    stopTimer (viewTimer);

    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeMouseListener (this);
    bar.removeListener (this);
    bar.setLookAndFeel (nullptr);

    viewport.setViewedComponent (nullptr, false);
    rackContent.reset();

    for (auto* b : { &menuButton, &lockButton })
        b->setLookAndFeel (nullptr);
}

// Goes through text, so a number and its text form read alike: 1 and "1" both give 1. A missing
// property gives an empty text and therefore 0, which means unlocked.
int KovaMidiFX_MainPanel::getRackLock() const
{
    return stateTree.getProperty (lockId).toString().getIntValue();
}

//==============================================================================
void KovaMidiFX_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1]);
    g.setColour ((*themePalette)[5]);
    g.fillPath (framePath);
    g.fillPath (recorderFramePath);

    // The outline is made as a shape of its own and filled last, so that it lies over the recorder
    // frame's fill. The stroke is centred on the frame's edge, half of it inside.
    juce::Path outline;
    juce::PathStrokeType (frameOutline, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, recorderFramePath);
    g.setColour (juce::Colours::black);
    g.fillPath (outline);
}

void KovaMidiFX_MainPanel::resized()
{
    // The rack's viewport and its tab take the left three quarters; the recorder's frame follows
    // the tab, with a gap of 0.6 % of the width, and reaches to 4 pixels short of the side margin.
    const auto W = getWidth(), H = getHeight();
    // For W = 1200 and H = 300: k = 10, m = 4, inner = 1180, w = 885, h = 292 and o = 13. The tab
    // is then 893 * 0.025, about 22.3 wide, and 35 % of h, about 102.2 high.
    const auto k = juce::jmax (0, trunc ((float) W * 0.009f));
    const auto m = juce::jlimit (1, 10, trunc ((float) W * 0.0041f));
    const auto inner = juce::jmax (0, W - 2 * k);
    const auto w = juce::jmax (0, inner - trunc ((float) inner * 0.25f));
    const auto h = juce::jmax (0, H - 2 * m);
    const auto o = juce::jmax (2, trunc ((float) h * 0.045f));
    const auto tabWidth = (float) (w + 8) * 0.025f;
    const auto tabHeight = (float) h - juce::jmin ((float) h, (float) h * 0.65f);

    if (rackContent != nullptr)
    {
        const auto contentWidth = rackContent->layoutUnits ({ k, m, w, juce::jmax (0, h - o) });
        viewport.setBounds (k, m, w, h);
        viewport.setScrollBarThickness (o);

        // The units are laid out at h - o in both cases. Only a rack wider than the view has its
        // own height cut by the bar's thickness; a narrower one is stretched to the view's full
        // size.
        if (contentWidth > w)
            rackContent->setBounds (k, m, contentWidth, h - juce::jmin (o, h));
        else
            rackContent->setBounds (k, m, w, h);
    }
    else
    {
        viewport.setBounds (k, m, w, h);
    }

    framePath.clear();
    // The rack's frame and the tab meet at x = k + w + 4. The frame's top right corner and the
    // tab's two left corners stay square there, so the two read as one shape.
    framePath.addRoundedRectangle ((float) (k - 4), (float) m, (float) (w + 8), (float) h, frameCorner, frameCorner, true,
                                   false, true, true);
    framePath.addRoundedRectangle ((float) (k + w + 4), (float) m, tabWidth, tabHeight, frameCorner, frameCorner, false,
                                   true, false, true);
    // Covers rack frame and tab together; mouseWheelMove uses it to decide which wheel events
    // scroll the rack.
    frameBounds = framePath.getBounds().toNearestInt();

    const juce::Rectangle<int> E (juce::roundToInt ((float) (k + w + 5)), juce::roundToInt ((float) (m + 1)),
                                  juce::roundToInt (tabWidth - 2.0f), juce::roundToInt (tabHeight - 2.0f));
    // Splits the tab into an upper part for the menu button and a lower one for the lock, each
    // with a tenth of half the height as padding. A tab interior 100 high gives half = 50 and pad
    // = 5, so both buttons are 40 high.
    const auto half = trunc ((float) E.getHeight() * 0.5f);
    const auto pad = trunc ((float) half * 0.1f);
    lockButton.setBounds (E.getX(), E.getBottom() - half + pad, E.getWidth(), juce::jmax (0, half - 2 * pad));
    menuButton.setBounds (E.getX(), E.getY() + pad, E.getWidth(), juce::jmax (0, (E.getHeight() - half) - 2 * pad));

    const auto left = (float) (k + w + 4) + tabWidth + (float) juce::jmax (1, trunc ((float) W * 0.006f)) + 1.0f;
    recorderFrame = { left, (float) m, juce::jmax (0.0f, (float) (W - k + 4) - left), (float) h };

    recorderFramePath.clear();
    recorderFramePath.addRoundedRectangle (recorderFrame, frameCorner);

    recorderPanel.setBounds (juce::roundToInt (left + (float) panelInset), m + panelInset,
                             juce::jmax (0, juce::roundToInt (recorderFrame.getWidth() - 2.0f * panelInset)),
                             juce::jmax (0, h - 2 * panelInset));

    // Has to come last: the fraction is multiplied by the content's new width, and placing the
    // content above has moved it within the viewport.
    restoreViewPosition();
}

//==============================================================================
void KovaMidiFX_MainPanel::storeViewPosition()
{
    const auto width = rackContent != nullptr ? rackContent->getWidth() : 0;
    const auto x = width > 0 ? (double) viewport.getViewPositionX() / (double) width : 0.0;

    if (stateTree.hasProperty (viewPositionId))
        stateTree.setProperty (viewPositionId, x, nullptr);
}

void KovaMidiFX_MainPanel::restoreViewPosition()
{
    if (rackContent == nullptr || ! stateTree.hasProperty (viewPositionId))
        return;

    const auto f = (double) stateTree.getProperty (viewPositionId);

    // Infinity and NaN cannot be converted to an integer, so such a stored value leaves the view
    // where it is.
    if (std::isfinite (f))
        viewport.setViewPosition ((int) (rackContent->getWidth() * f), 0);
}

void KovaMidiFX_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    startTimer (viewTimer, viewStoreDelayMs);
}

void KovaMidiFX_MainPanel::timerCallback (int timerId)
{
    if (timerId != viewTimer)
        return;

    // The timer would otherwise repeat; one store per scroll is enough.
    stopTimer (viewTimer);
    storeViewPosition();
}

void KovaMidiFX_MainPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The scroll bar scrolls itself; this window hears its wheel as a mouse listener.
    if (e.eventComponent == &viewport.getHorizontalScrollBar())
    {
        startTimer (viewTimer, viewStoreDelayMs);
        return;
    }

    // The position is tested in this window's coordinates, in which resized recorded frameBounds,
    // and the event is converted to the viewport's before it is passed on.
    if (e.eventComponent == this && frameBounds.contains (e.getPosition()))
    {
        viewport.mouseWheelMove (e.getEventRelativeTo (&viewport), wheel);
        startTimer (viewTimer, viewStoreDelayMs);
    }
}

// Scrolls the rack while something is dragged near the viewport's edge, so that places outside the
// view can be reached. The edge zone is 8 % of the window's width but at least 10 pixels, for
// example 96 at a width of 1200, and the speed is limited to 5.
void KovaMidiFX_MainPanel::itemDragMove (const SourceDetails& details)
{
    const auto inViewport = viewport.getLocalPoint (this, details.localPosition);
    viewport.autoScroll (inViewport.x, inViewport.y, juce::jmax (10, trunc ((float) getWidth() * 0.08f)), 5);
}

//==============================================================================
void KovaMidiFX_MainPanel::showRackMenu (juce::Button& anchor)
{
    auto* host = findHostComponent (*this);

    // The menu's sizes come from the host's width, so without a host of real size no menu opens.
    if (host == nullptr || host->getWidth() <= 0 || host->getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    buildRackMenu (menu);
    const auto E = (float) host->getWidth();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&anchor)
                             .withMinimumWidth (juce::jmax (16, trunc (E * 0.05f)))
                             .withStandardItemHeight (juce::jmax (6, trunc (E * 0.023f)))
                             .withMaximumNumColumns (16);

    // The menu returns at once and answers later, when the window or the button may be gone, hence
    // the two safe pointers. The button is set back to normal even when the menu is dismissed with
    // result 0.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<KovaMidiFX_MainPanel> (this),
                                  safeAnchor = juce::Component::SafePointer<juce::Button> (&anchor)] (int result)
    {
        if (safeAnchor != nullptr)
            safeAnchor->setState (juce::Button::buttonNormal);

        if (safeThis != nullptr && result > 0)
            safeThis->handleRackMenuResult (result);
    });
}

// Does more than fill the menu: it takes presetFolder anew from the host's entry, even when that
// is empty, and saving relies on this value later. Without a host, presetFolder keeps its value
// and the "Preset" submenu is left out, as it is for an empty folder.
void KovaMidiFX_MainPanel::buildRackMenu (juce::PopupMenu& menu)
{
    juce::String folder;

    if (auto* host = findParentComponentOfClass<PanelHost>())
    {
        folder = MidiFxPresetIO::readPresetFolder (host, rackPresetEntry);
        presetFolder = folder;
    }

    if (folder.isNotEmpty())
    {
        juce::PopupMenu presets;
        buildRackPresetSubMenu (presets, folder);
        menu.addSubMenu ("Preset", std::move (presets));
        menu.addSeparator();
    }

    menu.addItem (rackSaveId, "Save");
    menu.addItem (rackSaveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (rackOpenFolderId, "Open Preset Folder");
    menu.addItem (rackSetFolderId, "Set Preset Folder");
    menu.addSeparator();
    menu.addItem (rackMinimiseAllId, "Minimize All FX Panels");
    menu.addItem (rackMaximiseAllId, "Maximize All FX Panels");
    menu.addSeparator();
    menu.addItem (rackInitialiseId, "Initialize");
}

void KovaMidiFX_MainPanel::buildRackPresetSubMenu (juce::PopupMenu& subMenu, const juce::String& folder)
{
    presetList.update (folder, presetExtension);
    // The current file is looked up without regard to case; one that is not listed gives -1.
    subMenu = presetList.menuFor (presetList.getPaths().indexOf (currentPreset, true));
}

// Acts on the id picked in the menu. Fixed commands have their own cases, and whatever remains is
// taken as a preset: id 1009 minus rackFirstPresetId, which is 1007, is index 2 of the file list.
// An index outside the list does nothing.
void KovaMidiFX_MainPanel::handleRackMenuResult (int id)
{
    switch (id)
    {
        case rackSaveId:
            // Only a listed file that still reads as a preset is offered for overwriting.
            // The rack content asks, and its answer saves over the file or as a new one.
            if (rackContent != nullptr && getPresetFiles().contains (currentPreset)
                && MidiFxPresetIO::readPresetXml (juce::File (currentPreset), rackPresetNames()) != nullptr)
                MidiFxPresetIO::askOverwrite (*rackContent, menuButton);
            else
                saveRackPreset (rackSaveAsId);
            break;

        case rackSaveAsId:
            saveRackPreset (rackSaveAsId);
            break;

        case rackOpenFolderId:
        {
            const auto folder = MidiFxPresetIO::readPresetFolder (findParentComponentOfClass<PanelHost>(),
                                                                  rackPresetEntry);

            if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder) && juce::File (folder).exists())
                MidiFxPresetIO::openFolder (juce::File (folder));
            else
                showPresetFolderNotFound();
            break;
        }

        case rackSetFolderId:
            chooseRackPresetFolder();
            break;

        case rackInitialiseId:
            if (rackContent != nullptr)
            {
                // Groups the changes of the reset into one user action, which ends with this
                // block.
                const KovaUserAction action (*this);
                rackContent->resetRack();
            }

            // With no current preset, the next "Save" asks for a new file and cannot overwrite the
            // one loaded before the reset.
            currentPreset.clear();
            break;

        case rackMinimiseAllId:
        case rackMaximiseAllId:
            if (rackContent != nullptr)
                rackContent->setAllUnitsMinimised (id == rackMinimiseAllId);
            break;

        default:
            if (juce::isPositiveAndBelow (id - rackFirstPresetId, getPresetFiles().size()))
                loadRackPreset (id - rackFirstPresetId);
            break;
    }
}

// In rackSaveId mode it overwrites the current preset without asking, provided the file still
// reads as one. Every other case, including rackSaveAsId, needs an existing folder with an
// absolute path and lets the user choose a new file there. The menu passes rackSaveAsId and leaves
// the overwrite question to the rack content.
void KovaMidiFX_MainPanel::saveRackPreset (int mode)
{
    if (mode == rackSaveId && currentPreset.isNotEmpty() && MidiFxPresetIO::readPresetXml (juce::File (currentPreset), rackPresetNames()) != nullptr)
    {
        writeRackPresetTo (juce::File (currentPreset));
        return;
    }

    if (presetFolder.isEmpty() || ! juce::File::isAbsolutePath (presetFolder) || ! juce::File (presetFolder).exists())
    {
        showPresetFolderNotFound();
        return;
    }

    MidiFxPresetIO::chooseNewPresetFile (chooser, *this, menuButton, juce::File (presetFolder), presetExtension,
                                         [this] (const juce::File& file) { writeRackPresetTo (file); });
}

void KovaMidiFX_MainPanel::writeRackPresetTo (const juce::File& file)
{
    // The current preset follows the file only when it was written; a folder in the file's place
    // is refused by the write too, and said so.
    const auto written = MidiFxPresetIO::writePresetXml (file, createRackPresetXml (file.getFileNameWithoutExtension()));

    if (written)
    {
        currentPreset = file.getFullPathName();
        presetList.noteSaved (currentPreset);
    }
    else
    {
        MidiFxPresetIO::showSaveFailure (menuButton, written);
    }
}

void KovaMidiFX_MainPanel::chooseRackPresetFolder()
{
    const auto entry = MidiFxPresetIO::readPresetFolder (findParentComponentOfClass<PanelHost>(),
                                                         rackPresetEntry);
    // Starts one level up, so that the folder now in use is itself among those to choose from.
    const auto start = juce::File::isAbsolutePath (entry) ? juce::File (entry).getParentDirectory() : juce::File();
    const MidiFxPresetIO::ChooserRequest request { "Select Preset Folder", start, {}, false };

    MidiFxPresetIO::launchChooser (chooser, request, [safeThis = juce::Component::SafePointer<KovaMidiFX_MainPanel> (this)] (const juce::File& chosen)
    {
        // A cancelled chooser answers with an empty file, which leaves the folder as it was.
        if (safeThis == nullptr || chosen == juce::File())
            return;

        // Takes effect in this window straight away, but the next buildRackMenu reads the host's
        // entry again, so a folder that could not be stored there lasts only until then.
        safeThis->presetFolder = chosen.getFullPathName();
        MidiFxPresetIO::showSaveFailure (safeThis->menuButton,
                                         MidiFxPresetIO::storeUnitPresetFolder (safeThis->findParentComponentOfClass<PanelHost>(),
                                                                                rackPresetEntry, chosen.getFullPathName()));
    });
}

// Collects one tree from each unit in the rack, adds the order text and then the preset's name. It
// also runs when only the names are wanted, through rackPresetNames, so writeOrderText is called
// on reading a preset as well as on saving one.
juce::XmlElement KovaMidiFX_MainPanel::createRackPresetXml (const juce::String& name)
{
    juce::ValueTree rack ("MidiFxRack");

    if (rackContent != nullptr)
    {
        for (auto* unit : rackContent->getUnits())
            unit->writeUnitState (rack);

        // Comes before the order is copied from stateTree below, so that the preset does not take
        // an outdated text.
        rackContent->writeOrderText();
    }

    rack.setProperty ("midifx_order", stateTree.getProperty ("midifx_order"), nullptr);

    auto xml = rack.createXml();
    xml->setAttribute ("presetname", name);
    return *xml;
}

// Starts from a document made with an empty name, which still carries the "presetname" attribute,
// and then adds the names of every placeable unit type. The result of getUnitOfType is used
// unchecked, so the rack content must hold a unit for each type that isPlaceable accepts.
KovaXmlNames KovaMidiFX_MainPanel::rackPresetNames()
{
    // A preset may hold any unit that can be placed, in the rack now or not.
    auto names = KovaXmlNames().addElement (createRackPresetXml ({}));

    if (rackContent != nullptr)
        for (int type = 0; type < MidiFxUnitInfo::numTypes; ++type)
            if (KovaMidiFX_RackContentPanel::isPlaceable (type))
                names.add (rackContent->getUnitOfType (type)->unitPresetNames());

    return names;
}

// Takes an index into the list of the last update, the same one the menu was built from. The path
// has to be absolute and name an existing file, not a folder, before it is read.
void KovaMidiFX_MainPanel::loadRackPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, getPresetFiles().size()))
        return;

    const auto path = getPresetFiles()[index];

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return;

    // A refused file neither changes the rack nor becomes the file "Save" would replace.
    if (auto xml = MidiFxPresetIO::readPresetXml (juce::File (path), rackPresetNames()); xml != nullptr && loadRackDocument (*xml))
        currentPreset = path;
}

bool KovaMidiFX_MainPanel::loadRackDocument (const juce::XmlElement& document)
{
    // These tests come before the user action opens, so a refused document returns without
    // starting one.
    if (rackContent == nullptr || ! document.hasTagName ("MidiFxRack") || ! document.hasAttribute ("midifx_order"))
        return false;

    // Whatever the preset changes in every unit is one action of the user's.
    const KovaUserAction action (*this);
    rackContent->loadRackState (juce::ValueTree::fromXml (document));
    return true;
}

void KovaMidiFX_MainPanel::showPresetFolderNotFound()
{
    const auto H = (float) getHeight();
    MidiFxPresetIO::showFolderNotFound (menuButton, *this, { trunc (H * 0.3f), trunc (H * 0.1f) });
}

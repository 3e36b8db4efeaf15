/*
 * Gives a MIDI effect unit panel its shared frame: a header with power, minimise and menu buttons,
 * dragging to reorder units, and preset handling. The unit's settings move as trees, taken from
 * the data model with the header's toggles added, and a preset is that same tree written as XML.
 * Menu picks, the overwrite answer and stepping all end in the same load and save routines, which
 * share the current file, the preset folder and the listed files. setUnitIdentity has to run
 * before presets are used, because it supplies the model, the file extension and the starting
 * folder.
 */
#include "gui/midifx/KovaMidiFxPanelBase.h"

#include "core/PresetFiles.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/MidiFxPresetIO.h"
#include "gui/kit/PanelHost.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxDataModelBase.h"

namespace
{
    // Presets take the ids from firstPresetId upwards, so the third listed preset is 1006 + 2 =
    // 1008. firstPresetId has to stay the last entry: one added after it would share its id with a
    // preset. No id may be 0, which a popup menu returns when it is dismissed.
    enum MenuId
    {
        saveId = 1000,
        saveAsId,
        openFolderId,
        setFolderId,
        initialiseId,
        deleteId,
        firstPresetId
    };

    constexpr juce::uint32 dropHighlightColour = 0xe6e6e054;
    constexpr float cornerSize = 4.0f;

    // Indexed by the value of MidiFxUnitType, so the order here must follow that enum.
    const char* const folderNames[] = { "Octave", "Transpose", "Harmonizer", "Scale", "Velocity",
                                        "Note Chance", "Note Echo", "Midi Ctrl", "Midi CC" };

    // The button does not own the look-and-feel, which therefore has to outlive it or be cleared
    // first, as the destructor does. Being opaque, the button must have its whole area filled by
    // that look-and-feel, since the parent is not repainted behind it.
    void styleHeaderButton (juce::TextButton& b, juce::LookAndFeel& laf, const juce::String& tooltip, bool toggles,
                            juce::Colour button, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
    {
        b.setLookAndFeel (&laf);
        b.setTooltip (tooltip);
        b.setClickingTogglesState (toggles);
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonColourId, button);
        b.setColour (juce::TextButton::buttonOnColourId, on);
        b.setColour (juce::TextButton::textColourOffId, textOff);
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }
}

KovaMidiFxPanelBase::KovaMidiFxPanelBase() : presetList (PresetFolderList::Layout::flat, firstPresetId)
{
    const auto& p = *themePalette;
    const auto w5 = p[5], w111 = p[111], w113 = p[113];

    titleLabel.setLookAndFeel (&labelLaf.get());
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::backgroundColourId, w113);
    titleLabel.setColour (juce::Label::textColourId, MidiFxColours::lightened (w111, 0.43478262f));
    // Lets presses on the title fall through to the panel, where mouseDown turns them into a unit
    // drag.
    titleLabel.setInterceptsMouseClicks (false, false);

    styleHeaderButton (powerButton, *powerLaf, "Toggles the fx unit on/off", true, w113, w5,
                       MidiFxColours::darkened (w5, 0.71428573f), MidiFxColours::lightened (w5, 0.22222222f));
    styleHeaderButton (minimiseButton, *minimiseLaf, "Minimizes the unit panel", true, w113, w5,
                       MidiFxColours::darkened (w5, 0.71428573f), MidiFxColours::lightened (w5, 0.34482756f));
    styleHeaderButton (menuButton, *menuLaf, "Menu", false, w113, MidiFxColours::darkened (w111, 0.5f),
                       MidiFxColours::lightened (w111, 0.33333334f), MidiFxColours::darkened (w111, 0.5f));

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &powerButton, &minimiseButton, &menuButton })
        addAndMakeVisible (*c);

    // These handlers also run when code changes a toggle with sendNotificationSync, so resetHeader
    // and applyHeaderState take effect through the same path as a click.
    powerButton.onClick = [this] { setUnitEnabled (powerButton.getToggleState()); };
    minimiseButton.onClick = [this] { minimiseClicked(); };
    menuButton.onClick = [this] { showUnitMenu (menuButton); };

    // The position in this list is the unit type; itemDropped turns a description back into a type
    // by its index.
    for (int i = 0; i < MidiFxUnitInfo::numTypes; ++i)
        dragDescriptions.add (dragDescriptionFor (i));
}

KovaMidiFxPanelBase::~KovaMidiFxPanelBase()
{
    // The attachment is built on powerButton, so it goes while the button certainly still exists.
    // The look-and-feels are then detached, because JUCE asserts when one is destroyed while a
    // component still uses it.
    powerAttachment.reset();

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &powerButton, &minimiseButton, &menuButton })
        c->setLookAndFeel (nullptr);
}

// The type indexes both the extension table and folderNames, so it must be a real unit type. The
// folder set here, under the user's documents, is only a starting value that is neither created
// nor checked; buildUnitMenu replaces it with the stored one once a host is found.
void KovaMidiFxPanelBase::setUnitIdentity (MidiFxUnitType type, const juce::String& title, double width,
                                           MidiFxDataModelBase* model)
{
    unitModel = model;
    const auto t = (int) type;
    titleLabel.setText (title, juce::dontSendNotification);
    presetExtension = PresetFiles::effectPresetExtensions[t];
    presetFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                       .getChildFile ("KOVA-Plugins/KOVA-MidiFX")
                       .getChildFile (folderNames[t])
                       .getFullPathName();
    widthFactor = width;
}

void KovaMidiFxPanelBase::attachPower (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Dropped before the new one is made, so two attachments never drive the button at once, and
    // an unknown id leaves none behind.
    powerAttachment.reset();

    // The framework asserts on an id the state lacks; such a unit keeps its toggle unbound.
    if (state.getParameter (id) != nullptr)
        powerAttachment = std::make_unique<KovaButtonAttachment> (state, id, powerButton);
}

//==============================================================================
juce::ValueTree KovaMidiFxPanelBase::makeUnitTree (MidiFxDataModelBase& model) const
{
    // The model writes its current values into its tree first, otherwise the copy could be stale.
    // Working on a copy keeps the two header properties out of the model's own tree and lets the
    // caller append the result to a parent, as a ValueTree can have only one. A model without a
    // valid tree yields an otherwise empty one of the unit's type.
    model.writeToTree();
    auto copy = model.stateTree.isValid() ? model.stateTree.createCopy()
                                          : juce::ValueTree (MidiFxUnitInfo::treeType ((MidiFxUnitType) unitType));
    copy.setProperty (powerPropertyName, powerButton.getToggleState(), nullptr);
    copy.setProperty (minimisedPropertyName, minimiseButton.getToggleState(), nullptr);
    return copy;
}

void KovaMidiFxPanelBase::writeUnitState (juce::ValueTree& parent)
{
    if (unitModel != nullptr)
        parent.appendChild (makeUnitTree (*unitModel), nullptr);
}

juce::XmlElement KovaMidiFxPanelBase::createUnitPresetXml (const juce::String& presetName)
{
    if (unitModel == nullptr)
        return juce::XmlElement (presetName.isEmpty() ? juce::String ("preset") : presetName);

    const auto tree = makeUnitTree (*unitModel);
    juce::XmlElement xml (tree.getType().toString());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        xml.setAttribute (name, tree.getProperty (name).toString());
    }

    for (const auto& child : tree)
        if (auto childXml = child.createXml())
            xml.addChildElement (childXml.release());

    // Set after the tree's properties are copied, so the given name wins over a "presetname" that
    // the tree may already carry.
    xml.setAttribute ("presetname", presetName);
    return xml;
}

// The names come from a preset built on the spot from the present state, so an override of
// createUnitPresetXml is reflected here without a second list to maintain.
KovaXmlNames KovaMidiFxPanelBase::unitPresetNames()
{
    return KovaXmlNames().addElement (createUnitPresetXml ({}));
}

// Part 0 is the knob's own value, and parts 1 and 2 are the modulation depths. For an id "x",
// "x_modsrc2" sets the source of slot 1 and "x_moddep2" sets part 2. A property that is absent or
// not finite leaves its part as it was, so a partial tree changes just what it contains.
void KovaMidiFxPanelBase::readModulatableKnob (KovaModulatableKnob& knob, const juce::ValueTree& unitTree,
                                               const juce::String& id)
{
    auto read = [&unitTree] (const juce::String& name, double& out)
    {
        if (! unitTree.hasProperty (name))
            return false;

        out = (double) unitTree.getProperty (name);
        // The value is already stored when this check fails, so callers may use it only after a
        // true result.
        return std::isfinite (out);
    };

    double v = 0.0;

    if (read (id, v))
        knob.setPartValue (0, v);

    for (int k = 1; k <= 2; ++k)
    {
        if (read (id + "_modsrc" + juce::String (k), v))
            knob.getModSlot (k - 1).setSource (juce::jlimit (0.0, 12.0, v));

        if (read (id + "_moddep" + juce::String (k), v))
            knob.setPartValue (k, v);
    }
}

// Both toggles notify synchronously, so the rack has laid itself out again and setUnitEnabled has
// run by the time this returns. A toggle already in the wanted state triggers nothing.
void KovaMidiFxPanelBase::resetHeader()
{
    minimiseButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
}

void KovaMidiFxPanelBase::paintWithPlate (juce::Graphics& g, const juce::Path& plate)
{
    paintBackground (g);

    if (! plate.isEmpty())
    {
        g.setColour ((*themePalette)[112]);
        g.fillPath (plate);
    }

    // Drawn last so that the plate cannot cover the marker.
    paintDropHighlight (g);
}

void KovaMidiFxPanelBase::applyHeaderState (const juce::ValueTree& unitTree)
{
    auto apply = [&unitTree] (juce::Button& b, const juce::Identifier& name)
    {
        // Going through text accepts a bool or number from a live tree as well as the "0" or "1"
        // read from XML. Any non-zero integer means on, while a word such as "true" reads as 0 and
        // means off. A missing property leaves the button alone.
        if (unitTree.hasProperty (name))
            b.setToggleState (unitTree.getProperty (name).toString().getIntValue() != 0, juce::sendNotificationSync);
    };

    apply (powerButton, powerPropertyName);
    apply (minimiseButton, minimisedPropertyName);
}

//==============================================================================
void KovaMidiFxPanelBase::layoutHeader()
{
    // Sizes follow the height. At 400 x 300 the header is 39 wide (0.13 * 300), the inset 1, the
    // buttons 37 square, the margin 6 and the gap 10, which puts power at y = 6, minimise at 53
    // and menu at 257.
    const auto W = getWidth(), H = getHeight();
    headerPath.clear();
    bodyPath.clear();

    int w = W;

    if (! isMinimised())
    {
        w = juce::jmin (W, (int) (0.13 * H));
        headerArea = { 0.0, 0.0, (double) w, (double) H };
        headerPath.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) H, cornerSize, cornerSize, true, false, true, false);
        bodyPath.addRoundedRectangle ((float) w, 0.0f, (float) (W - w), (float) H, cornerSize, cornerSize, false, true,
                                      false, true);
        bodyArea = { w, 0, W - w, H };
    }
    else
    {
        // A minimised panel is all header, so it can be grabbed across its full width. headerPath
        // stays empty and bodyArea keeps its last expanded value.
        headerArea = { 0.0, 0.0, (double) W, (double) H };
        bodyPath.addRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, cornerSize);
    }

    const auto r = juce::jmin (1, (int) (0.1 * w));
    const auto s = juce::jmax (0, w - 2 * r);
    const auto m = (int) (0.023 * H);
    const auto g = juce::jmax (2, (int) (0.035 * H));

    powerButton.setBounds (r, m, s, s);
    minimiseButton.setBounds (r, m + s + g, s, s);
    menuButton.setBounds (r, H - s - m, s, s);
    // These bounds apply before the rotation: the label is laid out as a flat strip as long as the
    // panel is high, then turned a quarter circle anticlockwise so that the text reads upwards
    // along the header. Bounds and pivot have to be changed together.
    titleLabel.setBounds ((int) (-0.49 * H), (int) (0.433 * H), H, s);
    titleLabel.setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 0.075f * (float) H,
                                                              0.5f * (float) H));
}

void KovaMidiFxPanelBase::paintBackground (juce::Graphics& g)
{
    const auto& p = *themePalette;
    // This colour remains visible outside the rounded corners.
    g.fillAll (p[5]);

    if (isMinimised())
    {
        g.setColour (p[113]);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
        return;
    }

    g.setColour (p[113]);
    g.fillPath (headerPath);
    g.setColour (p[111]);
    g.fillPath (bodyPath);
}

void KovaMidiFxPanelBase::paintDropHighlight (juce::Graphics& g)
{
    if (! dropHighlight)
        return;

    // The bar is centred on the top edge, so the component's clipping shows just its lower half:
    // at a height of 300 it is 9 thick and 4.5 of that is seen.
    const auto thickness = juce::jmax (0.03f * (float) getHeight(), 2.0f);
    g.setColour (juce::Colour (dropHighlightColour));
    g.fillRect (0.0f, -thickness * 0.5f, (float) getWidth(), thickness);
}

//==============================================================================
KovaMidiFX_RackContentPanel* KovaMidiFxPanelBase::findRackContentPanel() const
{
    return findParentComponentOfClass<KovaMidiFX_RackContentPanel>();
}

KovaMidiFX_MainPanel* KovaMidiFxPanelBase::findRackMainPanel() const
{
    return findParentComponentOfClass<KovaMidiFX_MainPanel>();
}

PanelHost* KovaMidiFxPanelBase::findHost() const
{
    return findParentComponentOfClass<PanelHost>();
}

void KovaMidiFxPanelBase::minimiseClicked()
{
    if (auto* rack = findRackContentPanel())
    {
        if (auto* window = rack->findParentComponentOfClass<KovaMidiFX_MainPanel>())
        {
            // Called before resized, so the view position is taken while the old layout still
            // stands.
            window->storeViewPosition();
            window->resized();
        }

        rack->writeOrderText();
    }

    minimiseChanged();
}

//==============================================================================
void KovaMidiFxPanelBase::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showRightClickMenu();
    else
        startUnitDrag (e);
}

void KovaMidiFxPanelBase::mouseDrag (const juce::MouseEvent& e)
{
    // A press that already began a drag is stopped by the isDragAndDropActive check. This call
    // matters for a press elsewhere on the panel that then moves into the header.
    startUnitDrag (e);
}

// Ends the repeat that startUnitDrag switched on.
void KovaMidiFxPanelBase::mouseUp (const juce::MouseEvent&)
{
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
}

void KovaMidiFxPanelBase::startUnitDrag (const juce::MouseEvent& e)
{
    const auto x = (double) e.x, y = (double) e.y;
    // The grab area leaves out a strip at the bottom as high as the menu button. With a 300 high
    // header and a 37 high button, presses with y below 263 count.
    const auto grabHeight = juce::jmax (0.0, headerArea.getHeight() - menuButton.getHeight());

    if (x < headerArea.getX() || y < headerArea.getY() || x >= headerArea.getRight() || y >= headerArea.getY() + grabHeight)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr || container->isDragAndDropActive())
        return;

    const auto W = getWidth(), H = getHeight();
    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f);

    if (image.isValid() && W > 0 && H > 0)
    {
        image = image.rescaled (juce::jmax (1, (int) (0.8 * W)), juce::jmax (1, (int) (0.8 * H)));
        image.multiplyAllAlphas (0.68f);
        // The offset is the image's top left corner relative to the pointer. A 400 x 300 panel
        // gives a 320 x 240 image placed at (-80, -150), so the pointer sits 80 in from its left
        // and 150 down.
        const juce::Point<int> offset (-(int) (0.2 * W), -(int) (0.5 * H));
        container->startDragging (dragDescriptionFor (unitType), this, juce::ScaledImage (image), false, &offset,
                                  &e.source);
    }

    // Keeps drag events coming about every 2 ms even while the mouse is held still.
    juce::Desktop::getInstance().beginDragAutoRepeat (2);
}

juce::PopupMenu KovaMidiFxPanelBase::buildRightClickMenu()
{
    juce::PopupMenu menu;
    menu.addItem (deleteId, "Delete This FX");
    return menu;
}

void KovaMidiFxPanelBase::showRightClickMenu()
{
    auto* host = findHostComponent (*this);

    if (host == nullptr)
        return;

    const auto E = host->getWidth();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&minimiseButton)
                             .withMinimumWidth (juce::jmax (20, (int) (0.08 * E)))
                             .withMaximumNumColumns (16)
                             .withStandardItemHeight (juce::jmax (5, (int) (0.027 * E)));

    // The menu answers later, when the panel may already be deleted, hence the SafePointer.
    buildRightClickMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<KovaMidiFxPanelBase> (this)] (int result)
    {
        if (safeThis == nullptr || result != deleteId)
            return;

        if (auto* rack = safeThis->findRackContentPanel())
            rack->removeUnit (safeThis->unitType);
    });
}

//==============================================================================
bool KovaMidiFxPanelBase::isInterestedInDragSource (const SourceDetails& details)
{
    const auto text = details.description.toString();
    // Accepts drags of the other units only: foreign descriptions are not in the list, and a unit
    // cannot be dropped on itself.
    return dragDescriptions.contains (text) && text != dragDescriptions[unitType];
}

void KovaMidiFxPanelBase::itemDragEnter (const SourceDetails&)
{
    dropHighlight = true;
    repaint();
}

void KovaMidiFxPanelBase::itemDragExit (const SourceDetails&)
{
    dropHighlight = false;
    repaint();
}

void KovaMidiFxPanelBase::itemDropped (const SourceDetails& details)
{
    // JUCE may not call itemDragExit after a drop, so the marker has to be cleared here too.
    dropHighlight = false;
    repaint();

    const auto dragged = dragDescriptions.indexOf (details.description.toString());

    if (dragged < 0)
        return;

    if (auto* rack = findRackContentPanel())
        rack->moveUnit (dragged, unitType);
}

//==============================================================================
void KovaMidiFxPanelBase::showUnitMenu (juce::Button& anchor)
{
    auto* host = findHostComponent (*this);

    if (host == nullptr || host->getWidth() <= 0 || host->getHeight() <= 0)
        return;

    const auto E = host->getWidth();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&anchor)
                             .withMinimumWidth ((int) (0.05 * E))
                             .withMaximumNumColumns (16)
                             .withStandardItemHeight ((int) (0.023 * E));

    buildUnitMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<KovaMidiFxPanelBase> (this),
                                             safeAnchor = juce::Component::SafePointer<juce::Button> (&anchor)] (int result)
    {
        if (safeAnchor != nullptr)
            safeAnchor->setState (juce::Button::buttonNormal);

        if (safeThis != nullptr && result > 0)
            safeThis->handleUnitMenuResult (result);
    });
}

juce::PopupMenu KovaMidiFxPanelBase::buildUnitMenu()
{
    juce::PopupMenu menu;
    juce::String folder;

    if (auto* host = findHost())
    {
        // Read afresh each time the menu opens, so a folder chosen meanwhile takes effect. An
        // empty result also empties presetFolder, which leaves out the "Preset" submenu and makes
        // a later "Save as..." show the notice.
        folder = MidiFxPresetIO::readPresetFolder (host, unitType);
        presetFolder = folder;
    }

    if (folder.isNotEmpty())
    {
        juce::PopupMenu presets;
        buildUnitPresetSubMenu (presets, folder);
        menu.addSubMenu ("Preset", std::move (presets));
    }

    // The count check avoids a separator at the very top when there is no "Preset" submenu.
    auto separate = [&menu] { if (menu.getNumItems() > 0) menu.addSeparator(); };

    separate();
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    separate();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
    separate();
    menu.addItem (initialiseId, "Initialize");
    separate();
    menu.addItem (deleteId, "Delete This FX");
    return menu;
}

void KovaMidiFxPanelBase::buildUnitPresetSubMenu (juce::PopupMenu& menu, const juce::String& folder)
{
    // Refreshed before the menu is built, because handleUnitMenuResult maps the chosen id back to
    // a position in the listing.
    presetList.update (folder, presetExtension);
    menu = presetList.menuFor (presetList.getPaths().indexOf (currentPresetFile, true));
}

bool KovaMidiFxPanelBase::currentFileStillReads()
{
    return currentPresetFile.isNotEmpty() && getPresetFiles().contains (currentPresetFile)
           && MidiFxPresetIO::readPresetXml (juce::File (currentPresetFile), unitPresetNames()) != nullptr;
}

void KovaMidiFxPanelBase::handleUnitMenuResult (int id)
{
    switch (id)
    {
        case saveId:
            if (currentFileStillReads())
                MidiFxPresetIO::askOverwrite (*this, menuButton);
            else
                saveUnitPreset (saveAsId);
            break;

        case saveAsId:
            saveUnitPreset (saveAsId);
            break;

        case openFolderId:
        {
            const auto folder = MidiFxPresetIO::readPresetFolder (findHost(), unitType);

            if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder) && juce::File (folder).exists())
                MidiFxPresetIO::openFolder (juce::File (folder));
            else
                showFolderNotFoundNotice();
            break;
        }

        case setFolderId:
            chooseUnitPresetFolder();
            break;

        case initialiseId:
        {
            // Has to be a named local: a temporary would end before resetUnit runs.
            const KovaUserAction action (*this);
            resetUnit();
            break;
        }

        case deleteId:
            if (auto* rack = findRackContentPanel())
                rack->removeUnit (unitType); // resets the unit first
            break;

        default:
            // An id of 1008 loads index 2. The range check ignores an id beyond the listed files.
            if (juce::isPositiveAndBelow (id - firstPresetId, getPresetFiles().size()))
                loadUnitPreset (id - firstPresetId);
            break;
    }
}

void KovaMidiFxPanelBase::handleOverwriteChoice (int choice)
{
    // 0 replaces the current file and 1 saves to a new one; any other answer saves nothing.
    if (choice == 0)
        saveUnitPreset (saveId);
    else if (choice == 1)
        saveUnitPreset (saveAsId);
}

// The current file is read again even though the menu has just checked it, since it can change
// while the overwrite question is open. If it no longer reads, saveId carries on as a save to a
// new file.
void KovaMidiFxPanelBase::saveUnitPreset (int mode)
{
    // Only a file that still reads as a preset is replaced; anything else is saved as a new file.
    if (mode == saveId && currentPresetFile.isNotEmpty()
        && MidiFxPresetIO::readPresetXml (juce::File (currentPresetFile), unitPresetNames()) != nullptr)
    {
        writePresetTo (juce::File (currentPresetFile));
        return;
    }

    // The absolute path test comes before a juce::File is made, because JUCE asserts on relative
    // paths.
    if (presetFolder.isEmpty() || ! juce::File::isAbsolutePath (presetFolder) || ! juce::File (presetFolder).exists())
    {
        showFolderNotFoundNotice();
        return;
    }

    MidiFxPresetIO::chooseNewPresetFile (chooser, *this, menuButton, juce::File (presetFolder), presetExtension,
                                         [this] (const juce::File& file) { writePresetTo (file); });
}

void KovaMidiFxPanelBase::writePresetTo (const juce::File& file)
{
    // A folder in the file's place is refused by the write too, and said so.
    const auto written = MidiFxPresetIO::writePresetXml (file, createUnitPresetXml (file.getFileNameWithoutExtension()));

    // Only a successful write is noted in the list; the result is passed on below in either case.
    if (written)
        presetList.noteSaved (file.getFullPathName());

    MidiFxPresetIO::showSaveFailure (menuButton, written);
}

void KovaMidiFxPanelBase::chooseUnitPresetFolder()
{
    const auto entry = MidiFxPresetIO::readPresetFolder (findHost(), unitType);
    // Opens one level above the stored folder, so that the folder itself can be seen and picked.
    // An entry that is empty or relative gives no starting place.
    const auto start = juce::File::isAbsolutePath (entry) ? juce::File (entry).getParentDirectory() : juce::File();
    const MidiFxPresetIO::ChooserRequest request { "Select Preset Folder", start, {}, false };

    MidiFxPresetIO::launchChooser (chooser, request, [safeThis = juce::Component::SafePointer<KovaMidiFxPanelBase> (this)] (const juce::File& chosen)
    {
        // Stores the choice through the host without touching presetFolder, which picks it up when
        // the unit menu is next built.
        if (safeThis != nullptr && chosen != juce::File())
            MidiFxPresetIO::showSaveFailure (safeThis->menuButton,
                                             MidiFxPresetIO::storeUnitPresetFolder (safeThis->findHost(), safeThis->unitType,
                                                                                    chosen.getFullPathName()));
    });
}

void KovaMidiFxPanelBase::showFolderNotFoundNotice()
{
    if (auto* host = findHostComponent (*this))
    {
        const auto h = (double) host->getHeight();
        MidiFxPresetIO::showFolderNotFound (menuButton, *host, { (int) (1.2 * h), (int) (0.35 * h) });
    }
}

void KovaMidiFxPanelBase::loadUnitPreset (int index)
{
    // Also turns away the -1 that steppedIndex returns when there is nothing to step to.
    if (! juce::isPositiveAndBelow (index, getPresetFiles().size()))
        return;

    const auto path = getPresetFiles()[index];

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return;

    // A file that is refused does not become the current one, so "Save" never replaces it.
    auto xml = MidiFxPresetIO::readPresetXml (juce::File (path), unitPresetNames());

    if (xml == nullptr)
        return;

    currentPresetFile = path;

    {
        // Whatever the preset changes is one action of the user's.
        const KovaUserAction action (*this);
        readUnitState (juce::ValueTree::fromXml (*xml));
    }

    // A scale unit shows the preset's file name as its title, and keeps it in the main panel's
    // state tree, outside the undo history.
    if (unitType == (int) MidiFxUnitType::Scale)
    {
        titleLabel.setText (juce::File (path).getFileNameWithoutExtension(), juce::dontSendNotification);

        if (auto* window = findRackMainPanel())
            if (window->getStateTree().isValid())
                window->getStateTree().setProperty ("midifx_scalelabel", titleLabel.getText(), nullptr);
    }
}

// Wraps at both ends: with three files, forward from index 2 gives 0 and back from 0 gives 2. With
// nothing loaded, back gives 3 - 2 = 1, or -1 when there are fewer than two files. A current file
// that is no longer listed restarts at 0.
int KovaMidiFxPanelBase::steppedIndex (const juce::StringArray& files, bool forward, const juce::String& current)
{
    const auto n = files.size();

    // With nothing loaded, back goes to the last file but one.
    if (current.isEmpty())
        return forward ? 0 : (n >= 2 ? n - 2 : -1);

    if (n == 0)
        return -1;

    const auto i = files.indexOf (current);

    if (i < 0)
        return 0;

    if (forward)
        return i == n - 1 ? 0 : i + 1;

    return i == 0 ? n - 1 : i - 1;
}

void KovaMidiFxPanelBase::stepUnitPreset (bool forward, const juce::String& current, const juce::String& folder)
{
    // An empty folder steps through the listing already held.
    if (folder.isNotEmpty())
        presetList.update (folder, presetExtension);

    loadUnitPreset (presetList.chooseListed ([forward, &current] (const juce::StringArray& files)
    {
        return steppedIndex (files, forward, current);
    }));
}

/*
 * Holds the rack of MIDI effect units: which are placed, in what order, and which are folded. The
 * units belong to the panel throughout, and the list of placed ones merely points to them. Insert
 * slots alternate with units, and clicking one opens a menu whose result comes back to the panel.
 * Changes to the list are followed by new slots where the count changed, a layout, and an order
 * text written to the state tree. Reading goes the other way, from that text to the list, and
 * loading a rack also restores the units' own states.
 */
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxScaleData.h"
#include "midifx/TokenText.h"

namespace
{
    // Menu results are this number plus the unit type, which keeps them clear of 0, the result
    // JUCE gives for a dismissed menu.
    constexpr int firstInsertId = 1000;
    constexpr int maxOrderTokens = 64;
    // Each number is the type plus one, followed by a fold digit: 20, 10 and 40 are transposer,
    // octave and scaler, all unfolded.
    constexpr const char* defaultOrderText = "MIDIFX:20 10 40";
    constexpr const char* defaultScaleLabel = "Scale";

    /** A plus sign in a 1100 x 1100 square, its bar ends rounded with a radius of 50. */
    juce::Path makePlusIcon()
    {
        juce::Path p;
        p.addRoundedRectangle (400.0f, 0.0f, 300.0f, 1100.0f, 50.0f);
        p.addRoundedRectangle (0.0f, 400.0f, 1100.0f, 300.0f, 50.0f);
        // The bars overlap in the middle; with non-zero winding the crossing stays filled instead
        // of becoming a hole.
        p.setUsingNonZeroWinding (true);
        return p;
    }
}

MidiFxRackSources MidiFxRackSources::fromProcessor (Kovastrata2_freeAudioProcessor& p)
{
    auto& state = p.getValueTreeState();
    // The values are positional, so their order has to follow the declaration of
    // MidiFxRackSources.
    return { state, p.getMidiFxTree(), p.getScaleTree(), p.midiMapStateTree, p.octData, p.transpData, p.scaleData,
             p.veloData, p.harmonizerData, p.noteChanceData, p.noteEchoData, p.midiCtrlData, p.ccData,
             p.getVeloCurveTree(), &p.getUndoManager() };
}

//==============================================================================
AddComp::AddComp (int index) : slotIndex (index)
{
    setTooltip ("Click to insert a midi effect unit here");
    setOpaque (true);
}

void AddComp::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void AddComp::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void AddComp::mouseUp (const juce::MouseEvent&)
{
    // The highlight ends on release even with the pointer still over the slot, and returns the
    // next time the pointer enters.
    hovered = false;
    repaint();
}

juce::PopupMenu AddComp::buildInsertMenu()
{
    if (auto* rack = findParentComponentOfClass<KovaMidiFX_RackContentPanel>())
    {
        // Starts from nothing at each opening, so units removed since the last one can be inserted
        // again.
        presentTypes.fill (false);

        for (auto* unit : rack->getUnits())
            presentTypes[(size_t) juce::jlimit (0, MidiFxUnitInfo::numTypes - 1, unit->unitType)] = true;
    }

    juce::PopupMenu menu;
    // Offers a type only while it is not in the rack. The offsets are type numbers, not menu
    // positions, hence the jump from 1 to 3.
    menu.addItem (firstInsertId + 0, "Octave", ! presentTypes[0]);
    menu.addItem (firstInsertId + 1, "Transposer", ! presentTypes[1]);
    menu.addItem (firstInsertId + 3, "Scaler", ! presentTypes[3]);
    return menu;
}

void AddComp::applyInsertResult (juce::Component::SafePointer<juce::Component> rack, int index, int result)
{
    // Inserting rebuilds the slots, this one included: only the rack and the index are used here.
    if (auto* content = dynamic_cast<KovaMidiFX_RackContentPanel*> (rack.getComponent()); content != nullptr && result >= firstInsertId)
        content->insertUnit (result - firstInsertId, index);
}

void AddComp::mouseDown (const juce::MouseEvent&)
{
    // A slot without a parent or size has no rack to insert into and no area to measure the menu
    // by.
    if (getParentComponent() == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    auto menu = buildInsertMenu();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth ((int) (getWidth() * 0.075))
                             .withStandardItemHeight ((int) (getHeight() * 0.13))
                             .withMaximumNumColumns (16);

    juce::Component::SafePointer<juce::Component> rack (findParentComponentOfClass<KovaMidiFX_RackContentPanel>());
    // The callback captures the rack and a copy of the index rather than this, because the slot
    // may be deleted before the menu answers.
    menu.showMenuAsync (options, [rack, index = slotIndex] (int result) { applyInsertResult (rack, index, result); });
}

void AddComp::paint (juce::Graphics& g)
{
    const auto w5 = (*themePalette)[5];
    g.fillAll (w5);

    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x19));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2), 2.0f);
    }

    g.setColour (MidiFxColours::brighter (w5, hovered ? 2.5f : 0.48f));
    g.fillPath (icon);
}

void AddComp::resized()
{
    // Built anew at full size each time; transforming the already scaled icon again would add up
    // rounding errors. With an empty area it stays unscaled, as there is nothing to fit it to.
    icon = makePlusIcon();

    if (getWidth() > 0 && getHeight() > 0)
        icon.applyTransform (icon.getTransformToScaleToFit (getLocalBounds().toFloat(), true));
}

//==============================================================================
KovaMidiFX_RackContentPanel::KovaMidiFX_RackContentPanel (const MidiFxRackSources& sources)
    : parameterState (sources.state),
      harmonizerData (sources.harmonizer),
      ccData (sources.cc),
      midiCtrlData (sources.midiCtrl),
      noteEchoData (sources.noteEcho),
      octUnit (sources.oct),
      transpUnit (sources.transp, sources.midiMapTree),
      chanceUnit (sources.chance),
      scaleUnit (sources.scaleTree, sources.scale),
      veloUnit (sources.veloCurveTree, sources.undoManager, sources.velo),
      stateTree (sources.midiFxTree),
      scaleTree (sources.scaleTree)
{
    // Gets an order text and no unit states, so loading it leaves the placeable units at their
    // reset values.
    defaultRackTree.setProperty (orderId, defaultOrderText, nullptr);

    octUnit.attachOctUnit (sources.state);
    octUnit.unitType = (int) MidiFxUnitType::Octave;
    transpUnit.attachTranspUnit (sources.state);
    transpUnit.unitType = (int) MidiFxUnitType::Transpose;
    scaleUnit.attachScalerUnit (sources.state);
    scaleUnit.unitType = (int) MidiFxUnitType::Scale;

    if (stateTree.isValid())
        scaleUnit.getTitleLabel().setText (stateTree.getProperty ("midifx_scalelabel", defaultScaleLabel).toString(),
                                           juce::dontSendNotification);

    // These six are never placed in this edition: no parameter carries their ids, so their
    // controls move unbound and the units are kept, reset, for the editor's life. The four
    // costly ones are built only when asked for (see their getters).
    veloUnit.attachVeloUnit (sources.state);
    veloUnit.unitType = (int) MidiFxUnitType::Velocity;
    chanceUnit.attachTrigChanceUnit (sources.state);
    chanceUnit.unitType = (int) MidiFxUnitType::Chance;

    setOpaque (true);
    // Comes last, since it places units that have to be bound and typed by then. With no parent
    // window yet, the layout falls back to the stored area.
    readOrderText();
}

KovaMidiFX_RackContentPanel::~KovaMidiFX_RackContentPanel()
{
    // Saved while the unit list is still whole; a unit's fold state is read from the unit itself.
    writeOrderText();
    slots.clear();
}

// Maps a type number to its one panel, or null outside 0 to 8. Types 2, 6, 7 and 8 are built by
// the request itself, so a caller that only wants to test a type should do that first, as
// insertUnit() does.
KovaMidiFxPanelBase* KovaMidiFX_RackContentPanel::getUnitOfType (int type)
{
    switch (type)
    {
        case 0: return &octUnit;
        case 1: return &transpUnit;
        case 2: return &getHarmonizerUnit();
        case 3: return &scaleUnit;
        case 4: return &veloUnit;
        case 5: return &chanceUnit;
        case 6: return &getNoteEchoUnit();
        case 7: return &getMidiCtrlUnit();
        case 8: return &getCcUnit();
        default: return nullptr;
    }
}

namespace
{
    /** A unit built on its first request: bound, typed and, where asked, reset. */
    template <typename Unit, typename Data>
    Unit& unitOnRequest (std::unique_ptr<Unit>& slot, Data& data, MidiFxUnitType type,
                         void (Unit::*attach) (juce::AudioProcessorValueTreeState&),
                         juce::AudioProcessorValueTreeState& state, bool reset)
    {
        if (slot == nullptr)
        {
            // Stored before it is bound, so the slot owns the unit from the start. Later calls
            // skip the whole block, so a unit is bound and reset once.
            slot = std::make_unique<Unit> (data);
            ((*slot).*attach) (state);
            slot->unitType = (int) type;

            if (reset)
                slot->resetUnit();
        }

        return *slot;
    }
}

KovaMidiFX_Harmonizer& KovaMidiFX_RackContentPanel::getHarmonizerUnit()
{
    return unitOnRequest (harmonizerUnit, harmonizerData, MidiFxUnitType::Harmonizer,
                          &KovaMidiFX_Harmonizer::attachHarmonizerUnit, parameterState, true);
}

KovaMidiFX_CC& KovaMidiFX_RackContentPanel::getCcUnit()
{
    return unitOnRequest (ccUnit, ccData, MidiFxUnitType::MidiCC, &KovaMidiFX_CC::attachCcUnit, parameterState, true);
}

KovaMidiFX_MidiCtrl& KovaMidiFX_RackContentPanel::getMidiCtrlUnit()
{
    return unitOnRequest (midiCtrlUnit, midiCtrlData, MidiFxUnitType::MidiCtrl, &KovaMidiFX_MidiCtrl::attachMidiCtrlUnit,
                          parameterState, false);
}

KovaMidiFX_NoteEcho& KovaMidiFX_RackContentPanel::getNoteEchoUnit()
{
    return unitOnRequest (noteEchoUnit, noteEchoData, MidiFxUnitType::NoteEcho, &KovaMidiFX_NoteEcho::attachNoteEchoUnit,
                          parameterState, false);
}

//==============================================================================
juce::String KovaMidiFX_RackContentPanel::makeOrderText (const juce::Array<std::pair<int, bool>>& list)
{
    // An empty rack gives an empty text without a tag, and readOrderText() takes an empty text to
    // mean that there is nothing to apply.
    if (list.isEmpty())
        return {};

    juce::String text ("MIDIFX:");

    // Writes type plus one, then the fold digit: an unfolded transposer (1) and a folded octave
    // unit (0) give "MIDIFX:20 11".
    for (int i = 0; i < list.size(); ++i)
        text << (i == 0 ? "" : " ") << (list[i].first + 1) << (list[i].second ? "1" : "0");

    return text;
}

juce::Array<std::pair<int, bool>> KovaMidiFX_RackContentPanel::parseOrderText (const juce::String& text, bool* hadDuplicates)
{
    juce::Array<std::pair<int, bool>> list;
    auto duplicates = false;
    // Seven is the length of "MIDIFX:".
    const auto rest = TokenText::afterTag (text, 7);

    if (! rest.isEmpty())
    {
        TokenText::readTokens (rest, maxOrderTokens, [&] (int v)
        {
            // The last digit is the fold state and the rest is the type plus one: 41 gives a
            // folded unit of type 3. Other last digits count as folded when above 0. Types are
            // clamped, so 0 becomes type 0.
            const auto minimised = juce::jlimit (0, 1, v % 10) > 0;
            const auto type = juce::jlimit (0, MidiFxUnitInfo::numTypes - 1, v / 10 - 1);

            // Leaves the lambda only, so this token is skipped and reading goes on with the next.
            if (! isPlaceable (type))
                return;

            // A hand-edited text may name a type twice; the rack has one panel per type.
            for (const auto& entry : list)
                if (entry.first == type)
                {
                    // The first mention wins, with its place and its fold state; later ones are
                    // only reported.
                    duplicates = true;
                    return;
                }

            list.add ({ type, minimised });
        });
    }

    if (hadDuplicates != nullptr)
        *hadDuplicates = duplicates;

    return list;
}

void KovaMidiFX_RackContentPanel::writeOrderText()
{
    juce::Array<std::pair<int, bool>> list;

    for (auto* unit : units)
        list.add ({ unit->unitType, unit->isMinimised() });

    // Written with no undo manager, so changes of order do not become undo steps here.
    if (stateTree.isValid())
        stateTree.setProperty (orderId, makeOrderText (list), nullptr);
}

void KovaMidiFX_RackContentPanel::readOrderText()
{
    const auto text = stateTree.isValid() ? stateTree.getProperty (orderId, juce::String()).toString() : juce::String();
    auto duplicates = false;

    if (text.isNotEmpty())
    {
        // Taken out without a reset: the text describes order and folding, so the units' settings
        // must survive. An empty text skips this block and leaves the current units placed.
        takeAllUnitsOut (false);

        for (const auto& [type, minimised] : parseOrderText (text, &duplicates))
        {
            auto* unit = getUnitOfType (type);
            units.add (unit);
            addAndMakeVisible (unit);
            // Silent, because a single layout follows once all units are in.
            unit->getMinimiseButton().setToggleState (minimised, juce::dontSendNotification);
        }
    }

    rebuildSlots();
    relayout();

    // The text now says what the rack shows, so the engine runs each unit once.
    if (duplicates)
        writeOrderText();
}

void KovaMidiFX_RackContentPanel::takeAllUnitsOut (bool reset)
{
    for (auto* unit : units)
    {
        // Reset while still listed and still a child of the panel.
        if (reset)
            unit->resetUnit();

        removeChildComponent (unit);
    }

    // Drops pointers only; the units live on as members. The slots, by contrast, are deleted here.
    units.clearQuick();
    slots.clear();
}

void KovaMidiFX_RackContentPanel::rebuildSlots()
{
    slots.clear();

    // One slot before each unit and one after the last, so n units need n + 1 slots, and a slot's
    // index is the place where its insertion goes.
    for (int i = 0; i <= units.size(); ++i)
        addAndMakeVisible (slots.add (new AddComp (i)));
}

void KovaMidiFX_RackContentPanel::relayout()
{
    if (auto* window = findParentComponentOfClass<KovaMidiFX_MainPanel>())
    {
        // The view position is stored before the window lays itself out, as that can change the
        // panel's size.
        window->storeViewPosition();
        window->resized();
    }
    else
    {
        layoutUnits (layoutArea);
    }
}

void KovaMidiFX_RackContentPanel::insertUnit (int type, int index)
{
    // Tested for being placeable first, so a refused type does not cause its unit to be built.
    auto* unit = isPlaceable (type) ? getUnitOfType (type) : nullptr;

    if (unit == nullptr || units.contains (unit))
    {
        // Nothing to insert, yet the text is still written, so it matches the list on this path
        // too.
        writeOrderText();
        return;
    }

    // A valid index runs from 0 to the current count; anything else becomes -1, which JUCE's
    // insert() takes as the end.
    units.insert (juce::isPositiveAndNotGreaterThan (index, units.size()) ? index : -1, unit);
    addAndMakeVisible (unit);
    rebuildSlots();
    relayout();
    writeOrderText();
}

void KovaMidiFX_RackContentPanel::removeUnit (int type)
{
    auto* unit = getUnitOfType (type);

    if (unit == nullptr || ! units.contains (unit))
    {
        writeOrderText();
        return;
    }

    {
        // Deleting a unit resets it: one action of the user's, whatever that changes.
        const KovaUserAction action (*this);
        unit->resetUnit();
    }

    removeChildComponent (unit);
    // The unit leaves the list but is not destroyed, so inserting it later brings back the same
    // bound panel.
    units.removeFirstMatchingValue (unit);
    rebuildSlots();
    relayout();
    writeOrderText();
}

void KovaMidiFX_RackContentPanel::moveUnit (int draggedType, int targetType)
{
    if (units.size() >= 2)
    {
        auto positionOf = [this] (int type)
        {
            for (int i = 0; i < units.size(); ++i)
                if (units[i]->unitType == type)
                    return i;

            // A type that is not in the rack counts as the first position.
            return 0;
        };

        const auto from = positionOf (draggedType);
        const auto to = juce::jmin (positionOf (targetType), units.size() - 1);

        if (from != to)
        {
            // The dragged unit takes the target's index and those between shift: moving the first
            // of A, B, C onto C gives B, C, A. The count is unchanged, so the slots can stay as
            // they are.
            units.move (from, to);
            relayout();
        }
    }

    writeOrderText();
}

int KovaMidiFX_RackContentPanel::layoutUnits (juce::Rectangle<int> area)
{
    // Remembered for relayout(), which uses it when no window is above the panel.
    layoutArea = area;
    slotBounds.clearQuick();

    const auto W = area.getWidth(), H = area.getHeight();
    // Slots and units alternate from left to right. With W = 1060 and H = 210: g = 6 and s = 12,
    // so the first slot spans x 6 to 18, a unit of factor 0.12 spans 24 to 151, and the next slot
    // starts at 157.
    const auto g = juce::jmax (2, (int) (H * 0.03));
    const auto s = juce::jmax (0, (int) (W * 0.012));
    const auto h = juce::jmax (0, H - 2 * g);
    // Even items are slots and odd ones units, and both take item / 2 as their index. This relies
    // on there being one slot more than units, as rebuildSlots() makes them.
    const auto numItems = slots.size() + units.size();
    auto x = g;
    auto right = g;

    for (int item = 0; item < numItems; ++item)
    {
        juce::Rectangle<int> bounds;

        if (item % 2 == 0)
        {
            bounds = { x, g, s, h };

            if (auto* slot = slots[item / 2])
                slot->setBounds (bounds);
        }
        else
        {
            auto* unit = units[item / 2];
            const auto f = unit == nullptr || unit->isMinimised() ? (double) minimisedWidthFactor : unit->widthFactor;
            bounds = { x, g + 2, juce::jmax (0, (int) (W * f)), juce::jmax (0, h - 2) };

            if (unit != nullptr)
                unit->setBounds (bounds);
        }

        // Collects the bounds of units as well as slots, in item order.
        slotBounds.add (bounds);
        right = bounds.getRight();
        x = right + g;
    }

    // Gives the width the content needs, with a right margin of at least 5 pixels.
    return right + juce::jmax (5, (int) (W * 0.015));
}

void KovaMidiFX_RackContentPanel::setAllUnitsMinimised (bool minimised)
{
    // Changed silently, so that the layout runs once for all units and not per unit.
    for (auto* unit : units)
        unit->getMinimiseButton().setToggleState (minimised, juce::dontSendNotification);

    if (! units.isEmpty())
        relayout();

    writeOrderText();
}

void KovaMidiFX_RackContentPanel::resetRack()
{
    const auto hadUnits = ! units.isEmpty();
    // Only placed units are reset here. By the time the default rack is loaded the list is empty,
    // so loadRackState() skips its own intermediate layout.
    takeAllUnitsOut (true);

    if (hadUnits)
    {
        rebuildSlots();
        relayout();
    }

    loadRackState (defaultRackTree);
}

void KovaMidiFX_RackContentPanel::loadRackState (const juce::ValueTree& rack)
{
    // Held until the function returns, covering the reset, the unit states and the new order.
    const juce::ScopedLock sl (rackLock);

    const auto hadUnits = ! units.isEmpty();
    takeAllUnitsOut (true);

    if (hadUnits)
    {
        rebuildSlots();
        relayout();
    }

    if (stateTree.isValid())
        stateTree.setProperty (orderId, rack.getProperty (orderId, juce::String()).toString(), nullptr);

    for (const auto& child : rack)
    {
        // A child is matched by its tree type, and its state goes to the unit whether or not the
        // order text places it. Unknown or unplaceable children are passed over.
        for (int type = 0; type < MidiFxUnitInfo::numTypes; ++type)
            if (isPlaceable (type) && child.getType().toString() == MidiFxUnitInfo::treeType ((MidiFxUnitType) type))
                getUnitOfType (type)->readUnitState (child);
    }

    // Comes after the unit states; it takes units out without a reset, so what was just read is
    // kept.
    readOrderText();
}

void KovaMidiFX_RackContentPanel::refreshFromState()
{
    // Reloads what the panels keep outside parameter bindings: curve points, scale map, scale
    // title and unit order.
    veloUnit.getShapePanel().getPointEditor().loadControlPoints();

    scaleUnit.getMapEditor().applyScaleMapText (
        scaleTree.getProperty ("scale_map", MidiFxScaleData::defaultScaleText).toString());

    if (stateTree.isValid())
        scaleUnit.getTitleLabel().setText (stateTree.getProperty ("midifx_scalelabel", defaultScaleLabel).toString(),
                                           juce::dontSendNotification);

    readOrderText();
}

bool KovaMidiFX_RackContentPanel::isScaleUnitActive() const
{
    // The unit has to be placed as well as powered; a scale unit outside the rack does not count,
    // whatever its power button says.
    for (auto* unit : units)
        if (unit->unitType == (int) MidiFxUnitType::Scale && unit->isPoweredOn())
            return true;

    return false;
}

void KovaMidiFX_RackContentPanel::handleOverwriteChoice (int choice)
{
    auto* window = findParentComponentOfClass<KovaMidiFX_MainPanel>();

    if (window == nullptr)
        return;

    // Choices other than 0 and 1 save nothing.
    if (choice == 0)
        window->saveRackPreset (1000);
    else if (choice == 1)
        window->saveRackPreset (1001);
}

void KovaMidiFX_RackContentPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5]);
}

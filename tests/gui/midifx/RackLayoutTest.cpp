/*
 * Checks the rack through the real editor: where its parts sit, how units are minimised, moved,
 * removed and inserted, and how the transposer, octave and scale controls follow their parameters.
 * Tests act through parameters, button clicks or direct handler calls, then compare editor
 * coordinates, the saved order text or the scale map. Where a change arrives through the message
 * loop, the test runs the loop until it shows, and only then checks the rest.
 */
#include "RackFixture.h"

#include <set>
#include <thread>

namespace
{
using Rect = juce::Rectangle<int>;

TEST_F (RackFixture, TheRackWindowAndItsUnitsSitWhereTheEditorPutsThem)
{
    auto& w = window();
    auto& r = rack();
    auto& oct = r.getOctUnit();
    auto& tp = r.getTranspUnit();
    auto& scale = r.getScaleUnit();

    // Positions are in the editor's coordinates, not the parent's. Units and slots form a chain
    // with 5 px between neighbours: the transposer spans 30 to 256, slot 1 is at 261 to 271, and
    // the octave unit starts at 276. Widening one unit therefore shifts everything to its right.
    const std::vector<std::pair<juce::Component*, Rect>> expected {
        { &w, { 0, 441, 1140, 188 } },
        { &w.getViewport(), { 10, 445, 840, 180 } },
        { &w.getMenuButton(), { 855, 449, 19, 25 } },
        { &w.getLockButton(), { 855, 480, 19, 24 } },
        { r.getSlot (0), { 15, 450, 10, 162 } },
        { r.getSlot (1), { 261, 450, 10, 162 } },
        { r.getSlot (2), { 381, 450, 10, 162 } },
        { r.getSlot (3), { 648, 450, 10, 162 } },
        { &tp, { 30, 452, 226, 160 } },
        { &oct, { 276, 452, 100, 160 } },
        { &scale, { 396, 452, 247, 160 } },
        { &oct.getPowerButton(), { 277, 455, 18, 18 } },
        { &oct.getMinimiseButton(), { 277, 478, 18, 18 } },
        { &oct.getMenuButton(), { 277, 591, 18, 18 } },
        { &oct.getKnob(), { 305, 471, 62, 92 } },
        { &oct.getValueLabel(), { 306, 569, 60, 32 } },
        { &tp.getKeyboard(), { 59, 557, 189, 46 } },
        { &tp.getKnob(), { 125, 463, 56, 83 } },
        { &tp.getMidiCtrlButton(), { 64, 467, 22, 22 } },
        { &tp.getKeyRangeLabel(), { 64, 500, 55, 17 } },
        { &tp.getKeyboard().getKey (0), { 64, 558, 11, 44 } },
        { &tp.getKeyboard().getKey (1), { 71, 558, 9, 30 } },
        { &scale.getMapEditor(), { 424, 458, 148, 148 } },
        { &scale.getPreviousButton(), { 582, 460, 12, 19 } },
        { &scale.getNextButton(), { 597, 460, 12, 19 } },
        { &scale.getRootLabel(), { 611, 456, 22, 25 } },
        { &scale.getRootKnob(), { 579, 482, 56, 82 } },
        { &scale.getShiftButton(), { 581, 571, 52, 29 } },
    };

    for (const auto& [component, rect] : expected)
        EXPECT_EQ (place (*component), rect) << component->getName() << " " << component->getBounds().toString();

    EXPECT_EQ (w.getViewport().getScrollBarThickness(), 8);
    EXPECT_TRUE (w.getViewport().getHorizontalScrollBar().isVisible());
    EXPECT_EQ (w.getMenuButton().getTooltip(), "Midi FX Menu: ");
    EXPECT_EQ (w.getLockButton().getTooltip(), "If lock is active, midi fx units will ignore preset change");
    EXPECT_EQ (r.getSlot (0)->getTooltip(), "Click to insert a midi effect unit here");
}

TEST_F (RackFixture, MinimisingAUnitNarrowsItAndWritesItsDigit)
{
    auto& tp = rack().getTranspUnit();
    tp.getMinimiseButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tp.isMinimised(); }));

    // In the order text the first digit stands for the unit and the second is 1 while it is
    // minimised: the transposer's 20 has become 21, and the others keep their 0.
    EXPECT_EQ (orderText(), "MIDIFX:21 10 40");
    EXPECT_EQ (place (tp), Rect (30, 452, 23, 160));
    // The octave unit closes up by the width lost, 226 - 23 = 203, and moves from 276 to 73.
    EXPECT_EQ (place (rack().getOctUnit()), Rect (73, 452, 100, 160));
    EXPECT_EQ (place (tp.getPowerButton()), Rect (31, 455, 21, 21)); // the header is the whole unit
}

TEST_F (RackFixture, TheTransposeKeysFollowAndSetTheAmount)
{
    auto& tp = rack().getTranspUnit();
    setParam ("fx_tp", 7.0f);
    // Keys run from 0 to 24 for amounts of -12 to 12, so the amount 7 lights key 7 + 12 = 19.
    auto& key19 = tp.getKeyboard().getKey (19);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return key19.getToggleState(); }));
    // White keys are 12 px apart from x = 64. Key 19 is the twelfth white key, so it sits at 64 +
    // 11 * 12 = 196.
    EXPECT_EQ (place (key19).getPosition(), juce::Point<int> (196, 558));

    auto& key13 = tp.getKeyboard().getKey (13);
    EXPECT_EQ (place (key13), Rect (155, 558, 9, 30));
    key13.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return param ("fx_tp") == 1.0f; }));
    EXPECT_TRUE (key13.getToggleState());
    EXPECT_FALSE (key19.getToggleState());
}

/** The lit key only shows the amount: following an amount, it writes none back. A restore on the
    host's thread can set the next amount before the key followed the last one, and a write of the
    key's own would put the older amount back. (The plug-in may tell the host the amount it holds,
    which the host set over the one told before: that is no write of the key's.) */
TEST_F (RackFixture, AKeyFollowingTheHostWritesNoAmountBack)
{
    // Counts changes to a value other than the one held at the start. Both are normalised values,
    // as the parameter reports them, so a repeat of the same amount compares equal and is not
    // counted.
    struct Writes : public juce::AudioProcessorParameter::Listener
    {
        explicit Writes (float heldIn) : held (heldIn) {}
        void parameterValueChanged (int, float value) override { count += value != held ? 1 : 0; }
        void parameterGestureChanged (int, bool) override {}
        const float held;
        int count = 0;
    };

    auto& tp = rack().getTranspUnit();
    setParam ("fx_tp", -12.0f);
    // Setting the amount off the message thread leaves the knob's update waiting in the queue; the
    // join makes sure the parameter already holds 12 before the older amount is followed.
    std::thread ([this] { setParam ("fx_tp", 12.0f); }).join();
    tp.handleUpdateNowIfNeeded(); // the knob still shows -12: its key follows

    auto& parameter = *state.getParameter ("fx_tp");
    Writes writes (parameter.getValue());
    parameter.addListener (&writes);
    // Delivers what is still queued, both the key's reaction to -12 and the knob's move to 12,
    // while the listener is watching.
    dispatchPendingMessages();
    // The parameter keeps a plain pointer to the listener, which lives on this stack, so it must
    // be removed before the test ends.
    parameter.removeListener (&writes);

    EXPECT_EQ (writes.count, 0);
    EXPECT_EQ (param ("fx_tp"), 12.0f);
    EXPECT_TRUE (tp.getKeyboard().getKey (24).getToggleState());
    EXPECT_FALSE (tp.getKeyboard().getKey (0).getToggleState());
}

TEST_F (RackFixture, MidiCtrlShowsTheKeyRange)
{
    auto& tp = rack().getTranspUnit();
    processor.midiMapStateTree.setProperty ("midimap_tp", 60, nullptr);
    setParam ("fx_tp_midictrl", 1.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tp.getMidiCtrlButton().getToggleState(); }));
    tp.getMidiCtrlButton().onClick(); // what a click runs once the toggle moved

    EXPECT_TRUE (tp.getKeyRangeLabel().isVisible());
    // The label spans two octaves, 24 semitones, the same span as keys 0 to 24.
    EXPECT_EQ (tp.getKeyRangeLabel().getText(), "C3 to C5");

    // 129 is above the highest MIDI note, 127, so there is no range to name. The label changes
    // without the message loop being run.
    processor.midiMapStateTree.setProperty ("midimap_tp", 129, nullptr);
    EXPECT_EQ (tp.getKeyRangeLabel().getText(), "--------");
}

TEST_F (RackFixture, PowerSwitchesTheControls)
{
    auto& oct = rack().getOctUnit();
    setParam ("fx_oct_onoff", 0.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! oct.getKnob().isEnabled(); }));
    EXPECT_FALSE (oct.getValueLabel().isVisible());

    setParam ("fx_oct_onoff", 1.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return oct.getKnob().isEnabled(); }));
    EXPECT_TRUE (oct.getValueLabel().isVisible());
}

TEST_F (RackFixture, TheScaleGridRenamesTheSequencersNotes)
{
    auto& scale = rack().getScaleUnit();
    auto& grid = scale.getMapEditor();
    // The root goes to D and back to C, which shows that the label follows both ways and leaves
    // root 0 for the clicks below.
    setParam ("fx_scale_root", 2.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scale.getRootLabel().getText() == "D"; }));
    setParam ("fx_scale_root", 0.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scale.getRootLabel().getText() == "C"; }));

    auto clickCell = [&] (int column, int row)
    {
        grid.mouseDown (kitMouseEvent (grid, grid.getCell (column, row).getCentre().toFloat()));
    };
    auto pitchName = [&] (double v) { return DisplayScale::pitchClassName (mainPanel().pitchClassThroughDisplayScale (v)); };

    // The column is the incoming pitch class and the row the outgoing one: entry 4 of the map
    // changes from 4 to 7, so an E is now shown as G.
    clickCell (4, 7);
    EXPECT_EQ (processor.getScaleTree().getProperty ("scale_map").toString(), "SCALE:0 1 2 3 7 5 6 7 8 9 10 11");
    EXPECT_EQ (pitchName (4.0), "G");

    // A second click on the chosen cell clears the column; the entry becomes -1 and the note has
    // no name.
    clickCell (4, 7);
    EXPECT_EQ (processor.getScaleTree().getProperty ("scale_map").toString(), "SCALE:0 1 2 3 -1 5 6 7 8 9 10 11");
    EXPECT_EQ (pitchName (4.0), "--");

    // Maps 4 to 7 again before switching the unit off. With the map still set, the name E shows
    // that it is bypassed, not that it was reset. The cell also needs its mark for the colour
    // check below.
    clickCell (4, 7);
    setParam ("fx_scale_onoff", 0.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! grid.isEnabled(); }));
    EXPECT_EQ (pitchName (4.0), "E");

    const auto mark = grid.getCell (4, 7).getCentre().toInt();
    EXPECT_EQ (argb (pixelOf (grid, mark.x, mark.y)), argb (juce::Colour (0xff8d8d8d)));
}

TEST_F (RackFixture, ShadingFollowsTheRoot)
{
    auto& grid = rack().getScaleUnit().getMapEditor();
    auto shaded = [&] (int c, int v) { return grid.getShadePath().contains (grid.getCell (c, v).getCentre().toFloat()); };

    // Cells count from the root, so a column is black when (column + root) % 12 is a black key.
    // With root 2, column 1 is pitch class 3 and column 11 is 13 % 12 = 1, both black. A cell is
    // shaded only where its column and its row are both black, which makes 25 of the 144.
    for (const auto& [root, black] : { std::pair<int, std::set<int>> { 0, { 1, 3, 6, 8, 10 } }, { 2, { 1, 4, 6, 8, 11 } } })
    {
        grid.setRootKey (root);

        for (int c = 0; c < 12; ++c)
            for (int v = 0; v < 12; ++v)
                EXPECT_EQ (shaded (c, v), black.count (c) > 0 && black.count (v) > 0) << root << " " << c << " " << v;
    }
}

TEST_F (RackFixture, AHeaderDroppedOnAnotherUnitMovesIt)
{
    auto& tp = rack().getTranspUnit();
    auto& scale = rack().getScaleUnit();
    const juce::DragAndDropTarget::SourceDetails fromScale (KovaMidiFxPanelBase::dragDescriptionFor (3), &scale, {});

    EXPECT_FALSE (scale.isInterestedInDragSource (fromScale)); // never its own drop
    ASSERT_TRUE (tp.isInterestedInDragSource (fromScale));
    tp.itemDragEnter (fromScale);
    EXPECT_TRUE (tp.isDropHighlighted());
    tp.itemDropped (fromScale);

    EXPECT_FALSE (tp.isDropHighlighted());
    // The dropped unit takes the place of the one it lands on, and the units from there on move
    // right: 20 10 40 becomes 40 20 10.
    EXPECT_EQ (orderText(), "MIDIFX:40 20 10");
    EXPECT_EQ (place (scale).getX(), 30);
}

TEST_F (RackFixture, ThePlusSlotOffersOnlyAbsentUnits)
{
    // The argument names a unit, not a position: 0 takes out the octave unit, 10, although it
    // stands second.
    rack().removeUnit (0);
    EXPECT_EQ (orderText(), "MIDIFX:20 40");
    // There is one slot more than there are units: one before each unit and one after the last.
    // The check also guards the use of slot 1 below.
    ASSERT_EQ (rack().getNumSlots(), 3);

    using Item = std::tuple<int, juce::String, bool>;
    // Units already in the rack stay in the menu but are disabled; only the removed octave unit
    // can be picked.
    EXPECT_EQ (itemsOf (rack().getSlot (1)->buildInsertMenu()),
               (std::vector<Item> { { 1000, "Octave", true }, { 1001, "Transposer", false }, { 1003, "Scaler", false } }));

    // The slot that asked is gone once the unit is in: the callback keeps only the rack and index.
    juce::Component::SafePointer<juce::Component> content (&rack());
    AddComp::applyInsertResult (content, 1, 1000);
    // Index 1 is the slot between the two remaining units, so the octave unit returns between 20
    // and 40.
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");
    EXPECT_EQ (rack().getNumSlots(), 4);
}
} // namespace

/*
 * Runs the step-LFO panel inside the unit window and checks its layout, wave drops, step window,
 * locks, randomizing, shifting, playing light and presets. A test typically opens the tab, sets
 * host parameters, calls the panel as its buttons would, and reads the parameters back. The panel
 * follows Start, Size and the locks with a delay, so setWindow() and setLock() wait for it before
 * a test acts on them. The record is the second way in: tests write its trigger or current step
 * and wait for the panel to respond. Steps count from 0 in the code and from 1 in the parameter
 * ids.
 */
#include "ModPanelFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "modulation/StepLfoParams.h"

#include <cmath>

namespace
{
    using Bounds = juce::Rectangle<int>;

    struct StepLfoFixture : public ModPanelFixture
    {
        KovaMod_StepLfoPanel& slfo() { return unitEditor().getStepLfoPanel(); }
        KovaStepLfo_StepPanel& steps() { return slfo().getStepPanel(); }
        // Dereferences the pointer unchecked, so it may be used only while the panel is bound to a
        // unit; a panel can also be built with no record.
        StepLfoParams& record() { return *slfo().getRecord(); }

        // Type 2 selects this tab. Waiting until it is visible matters because a hidden panel does
        // not move its light.
        void openSlfoTab()
        {
            setParam ("mod_unit1_type", 2.0f);
            openUnitWindow();
            waitFor ([this] { return slfo().isVisible(); });
        }

        // Turns a step counted from 0 into an id counted from 1: step 6 of "mod1_slfo_w" is
        // "mod1_slfo_w7".
        static juce::String stepId (const char* base, int step) { return juce::String (base) + juce::String (step + 1); }

        float amp (int step) { return param (stepId ("mod1_slfo_vl", step)); }
        float wave (int step) { return param (stepId ("mod1_slfo_w", step)); }
        float on (int step) { return param (stepId ("mod1_slfo_on", step)); }
        float lock (int step) { return param (stepId ("mod1_slfo_lk", step)); }
        // A step has two rates, one per step rate mode: a menu choice under m1 and a box value
        // under m2. Both are kept whichever mode is on.
        float rateMenu (int step) { return param (stepId ("mod1_slfo_m1_r", step)); }
        float rateBox (int step) { return param (stepId ("mod1_slfo_m2_r", step)); }

        /** Sets Start and Size and waits for the dimming that follows them. */
        void setWindow (int start, int size)
        {
            setParam ("mod1_slfo_start", (float) start);
            setParam ("mod1_slfo_size", (float) size);
            waitFor ([this, start, size] { return slfo().windowStart() == start && slfo().windowSize() == size; });
            // Calls the timer's work directly instead of waiting for it to fall due, so the
            // dimming is in place on return.
            slfo().timerCallback (KovaMod_StepLfoPanel::windowTimerId);
        }

        /** Locks a step and waits for the step row to take the lock. */
        void setLock (int step, bool locked)
        {
            // Goes through the toggle, as a click would, and not through the parameter.
            slfo().getLockPanel().getToggle (step).setToggleState (locked, juce::sendNotificationSync);
            // The step row keeps its own copy of the locks, which lags behind the toggle; a test
            // that went on too early would act on the old lock.
            waitFor ([this, step, locked] { return steps().lockFlags[(size_t) step] == locked; });
        }

        void forEachStep (const std::function<void (int)>& f)
        {
            for (int s = 0; s < 16; ++s)
                f (s);
        }
    };

    // The steps for Start 14 and Size 4. Size is one less than the number of steps, so the window
    // runs from 14 to 18 and wraps at 16: 14, 15, 0, 1, 2.
    const int wrappedWindow[] = { 14, 15, 0, 1, 2 };

    bool inWrappedWindow (int step)
    {
        return std::find (std::begin (wrappedWindow), std::end (wrappedWindow), step) != std::end (wrappedWindow);
    }
}

TEST_F (StepLfoFixture, TheSlfoTabLaysOutItsRowsInTheStepColumns)
{
    openSlfoTab();

    EXPECT_EQ (inEditor (slfo()), Bounds (313, 125, 514, 217));

    for (int j = 0; j < 13; ++j)
        EXPECT_EQ (inEditor (slfo().getWavePalette().getButton (j)), Bounds (316 + 39 * j, 135, 39, 19)) << j;

    // Button j stands for wave j, counted from 0, so the last button is 12. The parameter's
    // default of 13 lies one beyond it and lights that last button.
    EXPECT_TRUE (slfo().getWavePalette().getButton (12).getToggleState()) << "the default 13 lights Bias";
    EXPECT_FLOAT_EQ (param ("mod1_slfo_wave"), 13.0f);

    for (int i = 0; i < 16; ++i)
    {
        // The four rows share these columns, 29 wide on a pitch of 31: step 15 starts at 323 + 465
        // = 788.
        const auto x = 323 + 31 * i;
        EXPECT_EQ (inEditor (steps().getAmpSlider (i)), Bounds (x, 162, 29, 88)) << i;
        EXPECT_EQ (inEditor (slfo().getLockPanel().getToggle (i)), Bounds (x, 254, 29, 13)) << i;
        EXPECT_EQ (inEditor (slfo().getOnOffPanel().getToggle (i)), Bounds (x, 271, 29, 12)) << i;
        EXPECT_EQ (inEditor (slfo().getRatePanel().getMenu (i)), Bounds (x, 287, 29, 20)) << i;
        EXPECT_EQ (slfo().getLockPanel().getToggle (i).getComponentID(), "lock" + juce::String (i + 1));
        EXPECT_EQ (steps().getAmpSlider (i).getComponentID(), "mod1_slfo_vl" + juce::String (i + 1));
    }

    EXPECT_EQ (inEditor (slfo().getControlPanel()), Bounds (315, 314, 507, 25));
    // Before anything plays, the light covers the first step's cell.
    EXPECT_EQ (inEditor (steps().getLed()), Bounds (323, 162, 29, 88));

    // A click writes the palette's wave.
    slfo().getWavePalette().getButton (3).triggerClick();
    // The click is posted as a message, so the parameter changes a little later.
    waitFor ([this] { return param ("mod1_slfo_wave") == 3.0f; });
    EXPECT_FLOAT_EQ (param ("mod1_slfo_wave"), 3.0f);
}

TEST_F (StepLfoFixture, PaletteDragsRunInTheFrameWhereTheStepRowIsFoundAndTakesTheDrop)
{
    openSlfoTab();
    auto& button = slfo().getWavePalette().getButton (5);

    // The container a drag searches for targets in must hold the step row.
    auto* container = button.findDragContainer();
    ASSERT_EQ (container, dynamic_cast<juce::DragAndDropContainer*> (&slfo()));
    ASSERT_TRUE (slfo().isParentOf (&steps()));

    // Where the drag meets step 7, the frame finds the step row as the target, as JUCE's drag does.
    const auto cell = steps().getStepCells()[6];
    const auto atStep7 = slfo().getLocalPoint (&steps(), cell.getCentre());
    auto* hit = slfo().getComponentAt (atStep7);

    // The hit test returns the innermost component at that point, which may be a child of the step
    // row, so the search climbs until it meets a drop target.
    while (hit != nullptr && dynamic_cast<juce::DragAndDropTarget*> (hit) == nullptr)
        hit = hit->getParentComponent();

    ASSERT_EQ (hit, &steps());

    // The drop position is given in the target's own coordinates, so the unconverted centre is
    // right here.
    const juce::DragAndDropTarget::SourceDetails drop { button.dragDescription(), &button, cell.getCentre() };
    ASSERT_TRUE (steps().isInterestedInDragSource (drop));
    // Calls the drop directly, without a mouse drag. Button 5 therefore has to leave wave 5 on
    // step 7.
    steps().itemDropped (drop);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_w7"), 5.0f);
    EXPECT_EQ (slfo().getWavePalette().getSelectedWave(), 12) << "a drop leaves the palette's selection";

    // A step locked 100 ms earlier refuses the drop.
    setLock (6, true);
    steps().itemDropped ({ juce::var ("steplfo2"), &button, cell.getCentre() });
    EXPECT_FLOAT_EQ (param ("mod1_slfo_w7"), 5.0f);
}

TEST_F (StepLfoFixture, AWrappingWindowDimsTheStepsOutsideIt)
{
    openSlfoTab();
    setWindow (14, 4);
    const auto alphaStep = 1.0f / 255.0f; // components keep their alpha in 8 bits

    for (int s = 0; s < 16; ++s)
    {
        const auto in = inWrappedWindow (s);
        // An alpha of 0.25 would be 63.75 of 255 and cannot be kept exactly, so one 8-bit step of
        // difference is allowed.
        EXPECT_NEAR (steps().getAmpSlider (s).getAlpha(), in ? 1.0f : 0.2f, alphaStep) << s;
        // Outside the window the amplitude sliders are disabled as well as dimmed.
        EXPECT_EQ (steps().getAmpSlider (s).isEnabled(), in) << s;
        EXPECT_NEAR (slfo().getLockPanel().getToggle (s).getAlpha(), in ? 1.0f : 0.25f, alphaStep) << s;
        EXPECT_NEAR (slfo().getOnOffPanel().getToggle (s).getAlpha(), in ? 1.0f : 0.25f, alphaStep) << s;
        EXPECT_NEAR (slfo().getRatePanel().getMenu (s).getAlpha(), in ? 1.0f : 0.25f, alphaStep) << s;
        EXPECT_NEAR (slfo().getRatePanel().getBox (s).getAlpha(), in ? 1.0f : 0.25f, alphaStep) << s;
        // Lock toggles outside the window are dimmed but still work, so a step can be locked
        // before the window reaches it.
        EXPECT_TRUE (slfo().getLockPanel().getToggle (s).isEnabled()) << s;
    }
}

TEST_F (StepLfoFixture, ClearActsOnTheUnlockedStepsOfTheWindowOnly)
{
    openSlfoTab();

    // Fills the five parameters of a step with values that differ from what Clear writes, so a
    // cleared step can be told from an untouched one.
    forEachStep ([this] (int s)
    {
        setParam (stepId ("mod1_slfo_vl", s), 0.8f);
        setParam (stepId ("mod1_slfo_w", s), 4.0f);
        setParam (stepId ("mod1_slfo_on", s), 0.0f);
        setParam (stepId ("mod1_slfo_m1_r", s), 7.0f);
        setParam (stepId ("mod1_slfo_m2_r", s), 0.9f);
    });

    setWindow (14, 4);
    // Step 1 lies inside the window, so of its five steps only 14, 15, 0 and 2 may be cleared.
    setLock (1, true);

    // Clears the four rows in turn; false asks for Clear instead of Randomize.
    for (int row = 0; row < 4; ++row)
        slfo().randomizeRow (row, false, 1.0f);

    dispatchPendingMessages();

    forEachStep ([this] (int s)
    {
        // Clearing does not mean zero in every row: the wave becomes 12, the step is switched on,
        // and the rate box goes to its middle, 0.5.
        const auto cleared = inWrappedWindow (s) && s != 1;
        EXPECT_FLOAT_EQ (amp (s), cleared ? 0.0f : 0.8f) << s;
        EXPECT_FLOAT_EQ (wave (s), cleared ? 12.0f : 4.0f) << s;
        EXPECT_FLOAT_EQ (on (s), cleared ? 1.0f : 0.0f) << s;
        EXPECT_FLOAT_EQ (rateMenu (s), cleared ? 0.0f : 7.0f) << s;
        EXPECT_NEAR (rateBox (s), cleared ? 0.5f : 0.9f, 1e-6) << s;
    });
}

TEST_F (StepLfoFixture, RandomizeAndShiftStayInsideAWrappingWindow)
{
    openSlfoTab();
    forEachStep ([this] (int s) { setParam (stepId ("mod1_slfo_w", s), 6.0f); });
    setWindow (14, 4);

    // A fixed seed makes the draws the same on every run.
    slfo().getValueSource().setSeed (99);
    slfo().randomizeRow (1, true, 1.0f);

    int changedInside = 0;

    forEachStep ([&] (int s)
    {
        // A draw may give 6 again by chance, so inside the window the test counts changes and asks
        // for at least one. Outside it, no step may change at all.
        if (inWrappedWindow (s))
            changedInside += wave (s) != 6.0f ? 1 : 0;
        else
            EXPECT_FLOAT_EQ (wave (s), 6.0f) << s;
    });

    EXPECT_GT (changedInside, 0);

    // Waves 1..5 on steps 15, 16, 1, 2, 3: ">" brings the last round to step 15.
    for (int j = 0; j < 5; ++j)
        setParam (stepId ("mod1_slfo_w", wrappedWindow[j]), (float) (j + 1));

    slfo().shiftSteps (1);
    const float expected[] = { 5, 1, 2, 3, 4 };

    for (int j = 0; j < 5; ++j)
        EXPECT_FLOAT_EQ (wave (wrappedWindow[j]), expected[j]) << j;

    // Step 3 comes right after the window's last step and must not be drawn into the rotation.
    EXPECT_FLOAT_EQ (wave (3), 6.0f);
}

TEST_F (StepLfoFixture, LockedStepsKeepTheirValuesButStillConsumeTheirDraws)
{
    openSlfoTab();

    // Sets the amplitudes to 0, restarts the random source from the same seed and randomizes row
    // 0. Two runs therefore make the same draws and differ only through the locks.
    auto randomizeVal = [this]
    {
        forEachStep ([this] (int s) { setParam (stepId ("mod1_slfo_vl", s), 0.0f); });
        slfo().getValueSource().setSeed (1234);
        slfo().randomizeRow (0, true, 1.0f);

        std::array<float, 16> values {};
        forEachStep ([&] (int s) { values[(size_t) s] = amp (s); });
        return values;
    };

    const auto free = randomizeVal();
    setLock (3, true);
    const auto withLock = randomizeVal();

    // If a locked step skipped its draw, step 4 would receive the number meant for step 3 and the
    // steps after it would be off by one. The locked step keeps the 0 it was reset to.
    forEachStep ([&] (int s) { EXPECT_FLOAT_EQ (withLock[(size_t) s], s == 3 ? 0.0f : free[(size_t) s]) << s; });
    // Had the free run drawn 0 for step 3, the comparison above could not show that the lock did
    // anything.
    EXPECT_GT (free[3], 0.0f);
}

TEST_F (StepLfoFixture, ShiftRotatesEveryRowInsideTheWindowAndLocksMoveAlong)
{
    openSlfoTab();
    // Size 4 makes this a window of five steps, 0 to 4, which matches the five values set below.
    setWindow (0, 4);

    for (int s = 0; s < 5; ++s)
    {
        // Different numbers per step and per row, 1 to 5 and 10 to 14, show where a value came
        // from after the shift.
        setParam (stepId ("mod1_slfo_w", s), (float) (s + 1));
        setParam (stepId ("mod1_slfo_m1_r", s), (float) (s + 10));
    }

    setParam ("mod1_slfo_on2", 0.0f);
    setLock (2, true);
    dispatchPendingMessages();

    auto waves = [this]
    {
        std::vector<float> w;

        for (int s = 0; s < 6; ++s)
            w.push_back (wave (s));

        return w;
    };

    slfo().shiftSteps (1);
    dispatchPendingMessages();
    // The value of step 4 wraps round to step 0 and the others move up by one. The sixth entry
    // lies outside the window and keeps its 12.
    EXPECT_EQ (waves(), (std::vector<float> { 5, 1, 2, 3, 4, 12 }));
    EXPECT_FLOAT_EQ (rateMenu (0), 14.0f);
    EXPECT_FLOAT_EQ (rateMenu (1), 10.0f);
    // The switched-off step moved from 1 to 2 and the lock from 2 to 3, so a locked step travels
    // with the rest instead of holding its place.
    EXPECT_FLOAT_EQ (on (2), 0.0f);
    EXPECT_FLOAT_EQ (lock (3), 1.0f);
    EXPECT_FLOAT_EQ (lock (2), 0.0f);

    slfo().shiftSteps (0);
    dispatchPendingMessages();
    // One shift each way restores the starting order, the switch and the lock.
    EXPECT_EQ (waves(), (std::vector<float> { 1, 2, 3, 4, 5, 12 }));
    EXPECT_FLOAT_EQ (on (1), 0.0f);
    EXPECT_FLOAT_EQ (lock (2), 1.0f);

    // A window of one step stays as it is.
    setWindow (3, 0);
    slfo().shiftSteps (0);
    slfo().shiftSteps (1);
    EXPECT_EQ (waves(), (std::vector<float> { 1, 2, 3, 4, 5, 12 }));
}

TEST_F (StepLfoFixture, TheRecordsTriggerRandomizesOrClearsThenReadsMinusOne)
{
    openSlfoTab();
    // Amount 1 makes the draws independent of the value a step already has.
    record().randomizeAmount = 1.0;

    const struct
    {
        const char* text;
        bool acts;
        // Texts "0" and "1" ask for Randomize and Clear. "2" is no command and "-1" is the idle
        // value, so neither may touch the steps.
        float expectedWave; // -1: any wave but the marker
    } cases[] = { { "2", false, 6.0f }, { "0", true, -1.0f }, { "1", true, 12.0f }, { "-1", false, 6.0f } };

    for (const auto& c : cases)
    {
        // Sets up each case anew: wave 6 marks an untouched step, and 0.3 does the same for the
        // amplitude of step 4.
        forEachStep ([this] (int s) { setParam (stepId ("mod1_slfo_w", s), 6.0f); });
        setParam ("mod1_slfo_vl5", 0.3f);
        record().randomizeTrigger = c.text;
        // A trigger that acts is answered with -1; one that does not is left past the ticks that
        // would have acted on it.
        if (c.acts)
            waitFor ([this] { return record().randomizeTrigger.toString() == "-1"; });
        else
            ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100)) << c.text;

        EXPECT_EQ (record().randomizeTrigger.toString(), c.acts ? "-1" : c.text) << c.text;

        if (c.expectedWave >= 0.0f)
        {
            EXPECT_FLOAT_EQ (wave (4), c.expectedWave) << c.text;
            EXPECT_FLOAT_EQ (amp (4), c.acts ? 0.0f : 0.3f) << c.text;
        }
        else
        {
            int changed = 0;
            forEachStep ([&] (int s) { changed += wave (s) != 6.0f ? 1 : 0; });
            // Some draws can give 6 again, so a change on more than half of the 16 steps is
            // enough.
            EXPECT_GT (changed, 8) << "randomize draws a wave per step";
        }
    }
}

TEST_F (StepLfoFixture, RandomInRangeIsUniformAtAmountOneAndAStepAroundTheCurrentValueOtherwise)
{
    const struct
    {
        float current, amount;
    } cases[] = { { 0.5f, 1.0f }, { 0.5f, 0.25f }, { 0.95f, 0.25f }, { 0.02f, 0.25f }, { 0.3f, 0.0f } };

    for (const auto& c : cases)
    {
        for (juce::int64 seed = 1; seed <= 200; ++seed)
        {
            // Two generators with the same seed: one feeds the function, and the other replays its
            // draws so that the result can be computed here.
            juce::Random source (seed), reference (seed);
            const auto r = KovaMod_StepLfoPanel::randomInRange (source, c.current, c.amount, 0.0f, 1.0f);

            float expected;

            if (c.amount == 1.0f)
            {
                // At amount 1 the current value plays no part: one draw from 0 to 1 is the result.
                expected = reference.nextFloat();
            }
            else
            {
                // The sign has to be drawn before the size, as in the function; the other order
                // would use up the sequence differently. Example: current 0.95 and amount 0.25
                // with a draw of 0.8 upwards gives 1.15, which is limited to 1. At amount 0 the
                // value stays where it is.
                const auto sign = reference.nextBool() ? 1.0f : -1.0f;
                expected = juce::jlimit (0.0f, 1.0f, reference.nextFloat() * c.amount * sign + c.current);
            }

            ASSERT_FLOAT_EQ (r, expected) << c.current << " " << c.amount << " " << seed;
            ASSERT_LE (std::abs (r - c.current), c.amount + 1e-6f);
        }
    }
}

TEST_F (StepLfoFixture, TheLedFollowsThePlayingStepAlsoAfterATabSwitch)
{
    openSlfoTab();
    auto ledOn = [this] (int step)
    {
        return waitFor ([this, step] { return steps().getLed().getBounds() == steps().getStepCells()[(size_t) step]; });
    };

    record().currentStep = 3; // as the engine does; the processor's timer publishes it
    EXPECT_TRUE (ledOn (3));

    // Type 0 switches to another tab and hides this panel.
    setParam ("mod_unit1_type", 0.0f);
    waitFor ([this] { return ! slfo().isVisible(); });
    record().currentStep = 6;
    // Waits until step 6 has been published and then delivers the notification. Otherwise the
    // light might stand at 3 merely because the news had not arrived yet.
    waitFor ([this] { return (int) record().currentStepValue.getValue() == 6; });
    dispatchPendingMessages();
    EXPECT_EQ (steps().getCurrentStep(), 3) << "a hidden tab skips the move";

    setParam ("mod_unit1_type", 2.0f);
    waitFor ([this] { return slfo().isVisible(); });
    // No new step is written after the tab comes back: the panel has to catch up with the 6 it
    // skipped.
    EXPECT_TRUE (ledOn (6));

    // One more step shows that the light is following again, not just placed once on showing.
    record().currentStep = 9;
    EXPECT_TRUE (ledOn (9));
}

//==============================================================================
TEST_F (StepLfoFixture, APresetRoundTripsThroughItsFiveTrees)
{
    openSlfoTab();
    // Touches what each of the five trees carries: amplitude and wave, lock, both rates, on/off,
    // and Start with Speed.
    setParam ("mod1_slfo_vl2", 0.1f);
    setParam ("mod1_slfo_w2", 7.0f);
    setParam ("mod1_slfo_lk4", 1.0f);
    setParam ("mod1_slfo_m1_r5", 25.0f);
    setParam ("mod1_slfo_m2_r5", 0.75f);
    setParam ("mod1_slfo_on6", 0.0f);
    setParam ("mod1_slfo_start", 3.0f);
    setParam ("mod1_slfo_spd", 12.0f);
    dispatchPendingMessages();

    // The flag picks the root tag: "steplfo3" when true, "steplfo" when false.
    const auto preset = slfo().createPresetXml (true, "S");
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getTagName(), "steplfo3");
    EXPECT_EQ (preset->getStringAttribute ("presetname"), "S");

    juce::StringArray tags;

    for (auto* child : preset->getChildIterator())
        tags.add (child->getTagName());

    // The order of the children is checked along with their names.
    EXPECT_EQ (tags, juce::StringArray ({ "stepwave", "steplock", "steprate", "steponoff", "numbsliders" }));
    EXPECT_EQ (slfo().createPresetXml (false, "S")->getTagName(), "steplfo");

    // Everything back to the defaults, then the preset as text, as a file holds it.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID().startsWith ("mod1_slfo"))
                ranged->setValueNotifyingHost (ranged->getDefaultValue());

    dispatchPendingMessages();
    // Goes through text and back, so numbers and switches arrive as strings, as they would from a
    // file.
    const auto text = preset->toString();
    const auto parsed = juce::parseXML (text);
    ASSERT_NE (parsed, nullptr);
    slfo().applyPresetXml (*parsed, false);
    waitFor ([this] { return wave (1) == 7.0f; });

    EXPECT_NEAR (amp (1), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ (wave (1), 7.0f);
    EXPECT_FLOAT_EQ (lock (3), 1.0f);
    EXPECT_FLOAT_EQ (rateMenu (4), 25.0f);
    EXPECT_EQ (slfo().getRatePanel().getMenu (4).getText(), "4/1");
    EXPECT_NEAR (rateBox (4), 0.75f, 1e-6);
    EXPECT_FLOAT_EQ (on (5), 0.0f);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_start"), 3.0f);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_spd"), 12.0f);
    EXPECT_EQ (slfo().presetName.toString(), "S");
}

TEST_F (StepLfoFixture, APasteWithTwoChildrenChangesOnlyTheStepsAndTheLocks)
{
    openSlfoTab();
    // These settings belong to trees the pasted text does not have, and they have to survive the
    // paste.
    setParam ("mod1_slfo_on3", 0.0f);
    setParam ("mod1_slfo_m1_r3", 4.0f);
    setParam ("mod1_slfo_size", 9.0f);
    slfo().presetName = "Before";
    dispatchPendingMessages();

    // Attribute names count from 1, so step3 is index 2 in the checks below.
    const auto pasted = juce::parseXML (R"(<steplfo><stepwave wf_step3="0.5" wf_wave3="9"/><steplock lock_step3="1"/></steplfo>)");
    ASSERT_NE (pasted, nullptr);
    slfo().applyPresetXml (*pasted, true);
    waitFor ([this] { return wave (2) == 9.0f; });

    EXPECT_FLOAT_EQ (wave (2), 9.0f);
    EXPECT_FLOAT_EQ (amp (2), 0.5f);
    EXPECT_FLOAT_EQ (wave (0), 0.0f) << "steps the tree lacks read as the defaults";
    EXPECT_FLOAT_EQ (lock (2), 1.0f);
    // On/off, rate and Size come from missing trees and stay as set. That differs from a step
    // missing inside a tree that is there, which falls back to its default.
    EXPECT_FLOAT_EQ (on (2), 0.0f);
    EXPECT_FLOAT_EQ (rateMenu (2), 4.0f);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_size"), 9.0f);
    EXPECT_EQ (slfo().presetName.toString(), "") << "the name follows the root, empty when it has none";
}

TEST_F (StepLfoFixture, HostilePresetValuesNeverLeaveTheParametersRanges)
{
    openSlfoTab();
    setParam ("mod1_slfo_spd", 12.0f);

    // Mixes text that is not a number, infinities, numbers outside the range, and 1e400, which is
    // too large for a double.
    const auto hostile = juce::parseXML (R"(<steplfo3 presetname="x">
        <stepwave wf_step1="nan" wf_wave1="1e308" wf_step2="-5" wf_wave2="-3" wf_step3="1e400" wf_wave3="inf"/>
        <steplock lock_step1="nan" lock_step2="7"/>
        <steprate rate_mode1_step1="1e9" rate_mode2_step1="nan" rate_mode1_step2="-4" rate_mode2_step2="-0.5"/>
        <steponoff onoff_step1="nan" onoff_step2="-1"/>
        <numbsliders spd="1e12" start="nan" size="-40" stepratemode="5" swing="inf"/>
    </steplfo3>)");
    ASSERT_NE (hostile, nullptr);
    slfo().applyPresetXml (*hostile, false);
    // Lets pending timers run first, so that late updates from the controls are covered by the
    // checks as well.
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100));

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID().startsWith ("mod1_slfo"))
            {
                // getValue() gives the 0 to 1 form, so one test of the range fits every parameter
                // whatever its own limits.
                const auto v = ranged->getValue();
                EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << ranged->getParameterID();
            }

    // The first three steps carry the bad amplitudes and waves, and they read as 0.
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_FLOAT_EQ (amp (s), 0.0f) << s;
        EXPECT_FLOAT_EQ (wave (s), 0.0f) << s;
        EXPECT_TRUE (std::isfinite (steps().getAmpSlider (s).getValue())) << s;
    }

    // Unusable entries fall back to the default of their row: unlocked, switched on, first rate
    // choice, and a rate box at 0.5.
    EXPECT_FLOAT_EQ (lock (0), 0.0f);
    EXPECT_FLOAT_EQ (on (0), 1.0f);
    EXPECT_FLOAT_EQ (rateMenu (0), 0.0f);
    EXPECT_FLOAT_EQ (rateBox (0), 0.5f);
    // The size of -40 becomes the default 15; clamping would have given 0.
    EXPECT_FLOAT_EQ (param ("mod1_slfo_size"), 15.0f);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_start"), 0.0f);
    EXPECT_EQ (slfo().presetName.toString(), "x");
}

TEST_F (StepLfoFixture, ThePresetMenuOpensAsynchronouslyInsideTheEditorOnly)
{
    KOVA_SKIP_WITHOUT_DISPLAY();
    {
        KovaMod_StepLfoPanel loose (nullptr);
        loose.setSize (514, 217);
        // This panel has no editor among its parents, so the call has to return without opening
        // anything.
        loose.showPresetMenu();
        dispatchPendingMessages();
        // dismissAllActiveMenus() returns whether a menu was open, which makes it a test for one.
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no editor above: no menu";
    }

    openSlfoTab();
    auto& menuButton = slfo().getControlPanel().getMenuButton();
    // Puts the button in its pressed look by hand, so that its return to normal can be seen.
    menuButton.setState (juce::Button::buttonDown);

    slfo().showPresetMenu();
    // The menu opens later, so the call is repeated until it finds one; the call that succeeds
    // also closes it.
    EXPECT_TRUE (waitFor ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    // The button is released after the menu has closed, again with a delay.
    EXPECT_TRUE (waitFor ([&] { return menuButton.getState() == juce::Button::buttonNormal; }));
}

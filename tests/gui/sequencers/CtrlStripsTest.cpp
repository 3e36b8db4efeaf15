/*
 * Checks the control strips of five sequencers: where they place their knobs and selectors, what
 * their captions and value texts say, and which parameters they follow and write. All five are
 * attached to one shared state, so a single seq_ parameter can move the matching knob on several
 * strips at once. Knob values are compared straight after a parameter change, whereas selector
 * buttons light later and need settle first. Clicks are messages as well, so the message loop has
 * to run before their effect on a parameter can be read.
 */
#include "SeqPanelFixture.h"

#include "gui/sequencers/ctrl/AcidSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/DarkSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/M5816Seq_CtrlPanel.h"
#include "gui/sequencers/ctrl/Step16Seq_CtrlPanel.h"

struct CtrlStripsTest : public KitFixture
{
    AcidSeq_CtrlPanel acid;
    DarkSeq_CtrlPanel dark;
    M5816Seq_CtrlPanel m5816;
    Step16Seq_CtrlPanel step16;
    EuclidSeq_CtrlPanel euclid;
    std::string attachOutput;

    // Attaching runs inside errorOutputOf so that one test can later search the text for
    // assertions. The strips are then placed at (10, 34), but the expected rectangles of their
    // children are relative to the strip and do not contain that offset.
    CtrlStripsTest()
    {
        attachOutput = errorOutputOf ([this]
        {
            for (auto* strip : strips())
                strip->attachParameters (state);
        });

        for (auto* strip : strips())
            strip->setBounds (10, 34, 171, 326);
    }

    // Every loop over the strips goes through this list, so a strip left out of it would be
    // neither attached nor given a size. The pointers refer to the fixture's own members and stay
    // valid as long as the fixture does.
    std::array<SeqCtrlStripBase*, 5> strips() { return { &acid, &dark, &m5816, &step16, &euclid }; }

    /** Lets the selector rows light their buttons (they follow on a timer or an update). */
    static void settle() { ASSERT_TRUE (runMessageLoopPastTimersDueWithin (250)); }
};

TEST_F (CtrlStripsTest, StripsPlaceTheirControlsAtTabSize)
{
    struct Case { juce::Component& c; juce::Rectangle<int> bounds; };
    // The horizontal edges are fractions of the width, rounded outwards. The Euclid "Shuffle" knob
    // spans 10% to 40% of 171, that is 17.1 to 68.4, which gives x 17 and a right edge of 69,
    // hence a width of 52.
    const Case cases[] = {
        { euclid.getKnob ("Shuffle"), { 17, 7, 52, 83 } },   { euclid.getKnob ("Reset"), { 17, 232, 52, 83 } },
        { step16.getKnob ("Shuffle"), { 17, 15, 52, 82 } },  { step16.getKnob ("Reset"), { 17, 234, 52, 82 } },
        { m5816.getDirectionButton(), { 10, 4, 151, 47 } },  { m5816.getGlobalStepButton (0), { 8, 229, 56, 34 } },
        { m5816.getKnob ("Reset"), { 8, 269, 70, 50 } },     { acid.getDirectionButton(), { 8, 7, 155, 48 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.c.getBounds(), c.bounds) << c.c.getBounds().toString();

    EXPECT_EQ (euclid.getGlobalStepButton (1).getY(), 186);
    EXPECT_EQ (euclid.getGlobalStepButton (1).getHeight(), 39);

    // Four knobs are stacked at a pitch of 63 pixels: 66, 129, 192 and 255.
    int y = 66;

    for (auto* caption : { "Shuffle", "Start", "Velo", "Acc" })
    {
        EXPECT_EQ (acid.getKnob (caption).getY(), y) << caption;
        y += 63;
    }

    // The second block of label, direction row and octave row repeats the first one 75 pixels
    // lower. Heights are zeroed in the comparison, so only x, y and width are pinned here.
    const int darkRows[] = { 6, 22, 45, 81, 97, 120 };
    juce::Component* darkItems[] = { &dark.getStepLabel (0), &dark.getDirectionRow (0), &dark.getOctaveRow (0),
                                     &dark.getStepLabel (1), &dark.getDirectionRow (1), &dark.getOctaveRow (1) };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (darkItems[i]->getBounds().withHeight (0), juce::Rectangle<int> (14, darkRows[i], 143, 0)) << i;

    EXPECT_EQ (dark.getKnob ("Shuffle").getY(), 154);
    EXPECT_EQ (dark.getKnob ("Velo").getY(), 210);
    EXPECT_EQ (dark.getKnob ("Knob Range").getY(), 266);

    // Each strip can return a "Clk Mul" knob, but none of them gives it any room. The Dark range
    // buttons are likewise present without bounds, and they still follow their parameter, as the
    // selector test shows.
    for (auto* strip : strips())
        EXPECT_TRUE (strip->getKnob ("Clk Mul").getBounds().isEmpty());

    EXPECT_TRUE (dark.getKnobRangeButton().getBounds().isEmpty());
}

TEST_F (CtrlStripsTest, TheExamplesOfAThousandByThreeHundredHold)
{
    // At a width of 1000 the horizontal fractions can be read directly from the pixels: x 100 is
    // 10% and x 600 is 60%. Setting the new size lays the strip out again at once, so no message
    // loop is needed.
    euclid.setBounds (0, 0, 1000, 300);
    EXPECT_EQ (euclid.getKnob ("Shuffle").getBounds(), juce::Rectangle<int> (100, 7, 300, 76));
    EXPECT_EQ (euclid.getKnob ("P-Shift").getBounds(), juce::Rectangle<int> (600, 7, 300, 76));
    EXPECT_EQ (euclid.getKnob ("Gate").getY(), 90);
    EXPECT_EQ (euclid.getGlobalStepButton (0).getBounds().withWidth (0), juce::Rectangle<int> (100, 171, 0, 36));
    EXPECT_EQ (euclid.getKnob ("Reset").getBounds(), juce::Rectangle<int> (100, 214, 300, 76));

    dark.setBounds (0, 0, 1000, 300);
    const int rows[] = { 13, 27, 48, 81, 95, 116 };
    juce::Component* items[] = { &dark.getStepLabel (0), &dark.getDirectionRow (0), &dark.getOctaveRow (0),
                                 &dark.getStepLabel (1), &dark.getDirectionRow (1), &dark.getOctaveRow (1) };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (items[i]->getBounds().withHeight (0), juce::Rectangle<int> (85, rows[i], 830, 0)) << i;

    // The box is a path with float coordinates, hence the float comparisons. It runs from 3% to
    // 97% of the width and encloses both blocks of rows, whose first label starts at y 13.
    const auto box = dark.getGroupBoxPath().getBounds();
    EXPECT_FLOAT_EQ (box.getY(), 10.0f);
    EXPECT_FLOAT_EQ (box.getBottom(), 140.0f);
    EXPECT_FLOAT_EQ (box.getX(), 30.0f);
    EXPECT_FLOAT_EQ (box.getWidth(), 940.0f);

    struct Knob { const char* caption; juce::Rectangle<int> bounds; };

    for (const auto& k : { Knob { "Shuffle", { 55, 147, 390, 47 } }, Knob { "Gate", { 555, 199, 390, 47 } },
                           Knob { "Knob Range", { 55, 251, 390, 47 } }, Knob { "Reset", { 555, 251, 390, 47 } } })
        EXPECT_EQ (dark.getKnob (k.caption).getBounds(), k.bounds) << k.caption;
}

TEST_F (CtrlStripsTest, CaptionsAreExact)
{
    // Both captions have two spaces after "Step", and the comparison is exact.
    EXPECT_EQ (dark.getStepLabel (0).getText(), "Step  1-8");
    EXPECT_EQ (dark.getStepLabel (1).getText(), "Step  9-16");
    EXPECT_EQ (euclid.getGlobalStepButton (0).getButton (1)->getButtonText(), "Track");
    EXPECT_EQ (step16.getGlobalStepButton (0).getButton (1)->getButtonText(), "Step");
    EXPECT_EQ (m5816.getGlobalStepButton (1).getButton (0)->getButtonText(), "Global");
    EXPECT_EQ (acid.getKnob ("Start").getMainKnob().getTooltip(), "Sets the sequencer start step");
    EXPECT_EQ (m5816.getKnob ("Start").getMainKnob().getTooltip(), "Sets the start step");
    EXPECT_EQ (acid.getKnob ("Start").layoutMode, 1);
    EXPECT_EQ (euclid.getKnob ("Velo").layoutMode, 0);
}

TEST_F (CtrlStripsTest, StripsBindTheSequencerControlIds)
{
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;

    setParam ("seq_shuffle", 0.75f);
    setParam ("seq_strt", 4.0f);
    setParam ("seq_size", 15.0f);

    for (auto* strip : strips())
    {
        // The text is not the raw value times 100: a stored 0.75 has to read "+50%".
        EXPECT_FLOAT_EQ ((float) strip->getKnob ("Shuffle").getMainKnob().getValue(), 0.75f);
        EXPECT_EQ (strip->getKnob ("Shuffle").getMainKnob().getTextFromValue (0.75), "+50%");
    }

    EXPECT_EQ (acid.getKnob ("Start").getMainKnob().getValue(), 4.0);
    // Start and size are stored from zero and shown from one, so 4 reads "5" and 15 reads "16".
    EXPECT_EQ (acid.getKnob ("Start").getMainKnob().getTextFromValue (4.0), "5");
    EXPECT_EQ (m5816.getKnob ("Size").getMainKnob().getTextFromValue (15.0), "16");
    EXPECT_EQ (dark.getKnob ("Reset").getMainKnob().getTextFromValue (0.0), "----");

    // Knob and strip move together: a strip's knob writes the parameter.
    step16.getKnob ("Gate").getMainKnob().setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (param ("seq_gate"), 0.25f);
}

TEST_F (CtrlStripsTest, SelectorsLightTheirParametersButtons)
{
    setParam ("seq_dir", 4.0f);
    setParam ("seqctrl_velo_globalstep", 1.0f);
    setParam ("darkseq_dir2", 2.0f);
    setParam ("darkseq_knobrng", 3.0f);
    settle();

    for (auto* row : { &acid.getDirectionButton(), &m5816.getDirectionButton() })
    {
        EXPECT_EQ (row->getButton (4)->getButtonText(), "R1");
        EXPECT_TRUE (row->getButton (4)->getToggleState());
    }

    // The list type is spelled out because the two pointers have different types, from which a
    // plain braced list could not deduce a common one.
    for (auto* strip : std::initializer_list<GlobalStepCtrlStrip*> { &step16, &euclid })
        EXPECT_TRUE (strip->getGlobalStepButton (0).getButton (1)->getToggleState());

    EXPECT_TRUE (m5816.getGlobalStepButton (0).getButton (1)->getToggleState());
    // Index 0 follows the velo parameter set above. Index 1 belongs to gate, which was left alone
    // and therefore stays at 0.
    EXPECT_EQ (m5816.getGlobalStepIndex (0), 1);
    EXPECT_EQ (m5816.getGlobalStepIndex (1), 0);
    // Row indices count from zero while the IDs count from one, so darkseq_dir2 drives row 1.
    EXPECT_TRUE (dark.getDirectionRow (1).getButton (2)->getToggleState());
    EXPECT_EQ (dark.getKnobRangeButton().getSelectedIndex(), 3);

    // The range knob shows the same value as the range buttons, named as they name it.
    auto& rangeKnob = dark.getKnob ("Knob Range").getMainKnob();
    EXPECT_EQ (rangeKnob.getValue(), 3.0);
    EXPECT_EQ (rangeKnob.getTextFromValue (rangeKnob.getValue()), "4oct");
    EXPECT_EQ (rangeKnob.getTextFromValue (0.0), "1oct");

    // A click writes back.
    euclid.getGlobalStepButton (1).getButton (1)->triggerClick();
    // The loop ends as soon as the click has reached the parameter. Its result is not checked here
    // because the next line reports a timeout together with the value found.
    runMessageLoopUntil ([this] { return param ("seqctrl_gate_globalstep") == 1.0f; });
    EXPECT_EQ (param ("seqctrl_gate_globalstep"), 1.0f);
}

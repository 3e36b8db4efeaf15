/*
 * Checks the seven-knob control strip through its public getters, with its parameters attached
 * once by the fixture. Parameter writes have to arrive in the knobs and their modulation slots,
 * and knob values have to come back as the right text. The layout test needs nothing but a size,
 * while the reset entry test first places the strip inside a mode panel and then types into the
 * window the reset knob opens. Knobs are addressed by index throughout, so the tables depend on
 * the strip's knob order.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/sequencers/HexaSeq_CtrlPanel.h"

struct HexaCtrlPanelFixture : public KitFixture
{
    // The strip is a member of the derived fixture, so it is built after the inherited state it
    // attaches to and destroyed before it.
    HexaSeq_CtrlPanel strip;

    HexaCtrlPanelFixture() { strip.attachParameters (state); }

    // Asks the knob's own formatter for the text of a value without moving the knob, so a table of
    // values can be tried with no parameter changing.
    juce::String valueText (int knob, double v) { return strip.getKnob (knob).getMainKnob().getTextFromValue (v); }
};

TEST_F (HexaCtrlPanelFixture, KnobsCarryTheirCaptionsTooltipsAndParameters)
{
    struct Case { const char* caption; const char* id; float value; };
    // The row number is the knob index, so the order here must match the strip's and there must be
    // at least numKnobs rows.
    const Case cases[] = { { "Clk Mul", "seq_clkmul", 0.25f }, { "Shuffle", "seq_shuffle", 0.75f }, { "Velo", "seq_velo", 0.1f },
                           { "Gate", "seq_gate", 0.2f },       { "Acc", "seq_acc", 0.3f },         { "Reset", "seq_reset", 16.0f },
                           { "P-Shift", "seq_pshift", -5.0f } };

    for (int i = 0; i < HexaSeq_CtrlPanel::numKnobs; ++i)
    {
        const auto& c = cases[i];
        auto& dial = strip.getKnob (i).getMainKnob();
        EXPECT_EQ (dial.getName(), c.caption);
        setParam (c.id, c.value);
        EXPECT_FLOAT_EQ ((float) dial.getValue(), c.value) << c.id;
        // Both modulation slots follow their companions.
        setParam (juce::String (c.id) + "_modsrc2", 3.0f);
        // Parameter suffixes count from one and slots from zero, so "_modsrc2" arrives in slot 1.
        EXPECT_EQ (strip.getKnob (i).getModSlot (1).getSource(), 3.0) << c.id;
    }

    EXPECT_EQ (strip.getKnob (5).getMainKnob().getTooltip(),
               "Sets the reset step count. After reset count the sequencer will restart from the start step.");
    EXPECT_EQ (strip.getKnob (1).getMainKnob().getTooltip(), "Sets the shuffle amount +/-100%");
    // Compares addresses: the reset knob must be the very object at index 5, not a second one.
    EXPECT_EQ (&strip.getKnob (5), &strip.getResetKnob());
}

TEST_F (HexaCtrlPanelFixture, ValueTextsFollowTheTable)
{
    struct Case { int knob; double v; const char* text; };
    // Clock multiplier: up to 0.5 the text is 0.5 + v (0.25 gives x0.75), above it 2v (0.75 gives
    // x1.5). Shuffle is (v - 0.5) * 200, so 0.2525 gives -49.5 and shows as -50%; exactly 0.5 has
    // no sign, but 0.501 already reads +0%. Velocity 0.5 is 63.5 of 127 and shows as 63.
    const Case cases[] = {
        { 0, 0.5, "x1.0" },    { 0, 0.502, "x1" },    { 0, 1.0, "x2" },        { 0, 0.0, "x0.5" },     { 0, 0.25, "x0.75" },
        { 0, 0.75, "x1.5" },   { 1, 0.5, "0%" },      { 1, 0.501, "+0%" },     { 1, 0.75, "+50%" },    { 1, 0.2525, "-50%" },
        { 1, 1.0, "+100%" },   { 1, 0.0, "-100%" },   { 2, 1.0, "127" },       { 2, 0.5, "63" },       { 2, 0.0, "0" },
        { 3, 1.0, "100%" },    { 3, 0.5, "50%" },     { 4, 1.0, "100%" },      { 4, 0.5, "50%" },      { 5, 0.0, "----" },
        { 5, 1024.0, "1024" }, { 5, 1.0, "1" },       { 6, -24.0, "-24st" },   { 6, 0.0, "0st" },      { 6, 7.0, "+7st" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (valueText (c.knob, c.v), c.text) << "knob " << c.knob << " at " << c.v;

    // The defaults as the strip first shows them.
    const char* const defaults[] = { "x1.0", "0%", "63", "50%", "50%", "----", "0st" };

    // The values are read from the attached knobs, so a changed default fails here just as a
    // changed text does.
    for (int i = 0; i < HexaSeq_CtrlPanel::numKnobs; ++i)
        EXPECT_EQ (valueText (i, strip.getKnob (i).getMainKnob().getValue()), defaults[i]) << i;
}

TEST_F (HexaCtrlPanelFixture, ThreeRowsOfTwoAndAnUnplacedClockMultiplier)
{
    strip.setSize (1000, 300);
    const juce::Rectangle<int> expected[] = { {},
                                              { 95, 20, 310, 78 },  { 95, 109, 310, 78 },  { 595, 109, 310, 78 },
                                              { 95, 198, 310, 78 }, { 595, 198, 310, 78 }, { 595, 20, 310, 78 } };

    for (int i = 0; i < HexaSeq_CtrlPanel::numKnobs; ++i)
        EXPECT_EQ (strip.getKnob (i).getBounds(), expected[i]) << i;

    // One extra pixel widens the left column to 311 while the right stays at 310, so the two
    // columns need not be equally wide.
    strip.setSize (1001, 301);
    EXPECT_EQ (strip.getKnob (1).getWidth(), 311);
    EXPECT_EQ (strip.getKnob (6).getWidth(), 310);
    EXPECT_TRUE (strip.getKnob (0).getBounds().isEmpty());
    EXPECT_EQ (pixelOf (strip, 2, 2), juce::Colour (0xff1e2123));
}

TEST_F (HexaCtrlPanelFixture, ResetEntryClampsAndIgnoresWhatIsNotANumber)
{
    // The panel is local and the strip outlives it; JUCE detaches the children of a component
    // being destroyed.
    KovaQuilt2_SeqModeMainPanel panel { Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor) };
    panel.setSize (1140, 417);
    panel.addAndMakeVisible (strip);
    strip.setBounds (9, 33, 173, 328);

    // The rows build on each other: "nan" expects the 1024 left by "2000", and "-nan" the 7 left
    // by "7". Reordering them changes the expected values.
    struct Case { const char* text; float stored; };
    // "nan" and "-nan" leave the count where it was; infinities clamp.
    const Case cases[] = { { "2000", 1024.0f }, { "nan", 1024.0f }, { "7", 7.0f },    { "-nan", 7.0f },
                           { "NaN", 7.0f },     { "-3", 0.0f },     { "inf", 1024.0f }, { "-inf", 0.0f } };
    auto& knob = strip.getResetKnob();

    for (const auto& c : cases)
    {
        auto* box = knob.showResetCountWindow();
        ASSERT_NE (box, nullptr);
        auto* window = dynamic_cast<KovaResetCountWndw*> (box->getChildComponent (0));
        ASSERT_NE (window, nullptr);
        window->getEditor().setText (c.text);
        window->applyResetCountEntry();
        // Delivers what the entry has posted before the parameter is read and before the next row
        // opens its window.
        dispatchPendingMessages();
        EXPECT_EQ (param ("seq_reset"), c.stored) << c.text;
        // Looks at the knob separately, because a sound parameter would not reveal a NaN kept in
        // the slider.
        EXPECT_FALSE (std::isnan (knob.getMainKnob().getValue())) << c.text;
    }
}

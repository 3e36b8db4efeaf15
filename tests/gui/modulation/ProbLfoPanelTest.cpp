/*
 * Checks the weight bars, range rows, trace and control grid of the panel behind plfo(). The
 * layout and range tests go through the unit window's editor: they set host parameters and then
 * wait until the panel shows the result, since a parameter change reaches it late. The drag and
 * trace tests build the component on its own at a round size, so pointer and plot positions can be
 * worked out by hand. Parameters are shared with the panel through the processor's state, so the
 * range and drag tests set theirs back before they end.
 */
#include "ModPanelFixture.h"

#include <cmath>

namespace
{
    using Bounds = juce::Rectangle<int>;

    struct ProbLfoFixture : public ModPanelFixture
    {
        KovaMod_ProbLfoPanel& plfo() { return unitEditor().getProbLfoPanel(); }

        // Type 1 selects this tab. It is set before the window opens, and the wait covers the
        // delay until the panel is showing.
        void openPlfoTab()
        {
            setParam ("mod_unit1_type", 1.0f);
            openUnitWindow();
            waitFor ([this] { return plfo().isVisible(); });
        }

        // The value labels are stored flat, two per range: range r owns labels 2r (minimum) and 2r
        // + 1 (maximum), so range 1 reads labels 2 and 3.
        juce::StringArray rangeTexts (int range)
        {
            return { plfo().getRangeValue (2 * range).getText(), plfo().getRangeValue (2 * range + 1).getText() };
        }
    };
}

TEST_F (ProbLfoFixture, ThePlfoTabLaysOutWeightsRangesTraceAndGrid)
{
    openPlfoTab();
    auto& weights = plfo().getWeights();
    const char* const waves[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

    // Bars are 36 wide on a pitch of 37, which leaves a one-pixel gap: bar 7 starts at 324 + 259 =
    // 583. A bar ends at y 235, two pixels above its label.
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (inEditor (weights.getBar (k)), Bounds (324 + 37 * k, 136, 36, 99)) << k;
        EXPECT_EQ (inEditor (weights.getBarLabel (k)), Bounds (324 + 37 * k, 237, 36, 24)) << k;
        EXPECT_EQ (weights.getBarLabel (k).getText(), waves[k]);
    }

    EXPECT_EQ (weights.getComponentID(), "problfo1");

    for (int range = 0; range < 2; ++range)
    {
        // The second range repeats the first 150 pixels to the right. Within a range the two value
        // labels line up with the ends of the slider: 337 + 120 and 409 + 48 both give 457.
        const auto dx = 150 * range;
        EXPECT_EQ (inEditor (plfo().getRangePower (range)), Bounds (343 + dx, 274, 14, 14)) << range;
        EXPECT_EQ (inEditor (plfo().getRangeCaption (range)), Bounds (363 + dx, 274, 94, 14)) << range;
        EXPECT_EQ (inEditor (plfo().getRangeSlider (range)), Bounds (337 + dx, 293, 120, 21)) << range;
        EXPECT_EQ (inEditor (plfo().getRangeValue (2 * range)), Bounds (337 + dx, 320, 48, 11)) << range;
        EXPECT_EQ (inEditor (plfo().getRangeValue (2 * range + 1)), Bounds (409 + dx, 320, 48, 11)) << range;
    }

    EXPECT_EQ (plfo().getRangeCaption (0).getText(), "Prob Rate Range");
    EXPECT_EQ (plfo().getRangeCaption (1).getText(), "Prob Phase Range");
    // The divider is a bare x in the panel's own coordinates, not a component, so the panel's
    // offset is added by hand: 318 + 313 = 631.
    EXPECT_EQ (plfo().getDividerX() + 313, 631);
    EXPECT_EQ (inEditor (plfo().getTrace()), Bounds (646, 135, 172, 71));

    const char* const captions[] = { "Rate", "Sync", "Phase", "Invert", "Square", "Saturate" };
    // Same order as the captions, because one index i picks both. Even entries belong to the left
    // column and odd ones to the right.
    juce::Component* const controls[] = { &plfo().getRateBox(), &plfo().getToggle (KovaMod_ProbLfoPanel::sync), &plfo().getPhaseBox(),
                                           &plfo().getToggle (KovaMod_ProbLfoPanel::invert),
                                           &plfo().getToggle (KovaMod_ProbLfoPanel::square),
                                           &plfo().getToggle (KovaMod_ProbLfoPanel::saturate) };

    for (int i = 0; i < 6; ++i)
    {
        // The remainder of i picks the column and i / 2 the row: i = 3 (Invert) gives x 744 and y
        // 256, with its toggle 15 pixels lower at 271.
        const auto x = i % 2 == 0 ? 657 : 744;
        const int ys[] = { 215, 256, 297 };
        EXPECT_EQ (inEditor (plfo().getGridCaption (i)), Bounds (x, ys[i / 2], 63, 11)) << i;
        EXPECT_EQ (plfo().getGridCaption (i).getText(), captions[i]);
        EXPECT_EQ (inEditor (*controls[i]), Bounds (x, ys[i / 2] + 15, 63, 18)) << i;
    }

    const std::pair<juce::SettableTooltipClient*, const char*> tips[] = {
        { &plfo().getToggle (KovaMod_ProbLfoPanel::invert), "Phase Invert  :  inverts the waveform phase" },
        { &plfo().getToggle (KovaMod_ProbLfoPanel::square), "Square Mode  :  switches square mode on/off" },
        { &plfo().getToggle (KovaMod_ProbLfoPanel::saturate), "Saturetion  :  switches saturation on/off" },
        { &plfo().getRangePower (0), "Prob > Rate  :  turn on this, the rate value of the lfo will be randomized whithin selected range, when new cycle period is triggered" },
        { &plfo().getRangePower (1), "Prob > Phase  :  turn on this, the phase value of the lfo will be randomized whithin selected range, when new cycle period is triggered" }
    };

    // The texts are compared in full, so the double spaces around the colon count as well.
    for (const auto& [client, tip] : tips)
        EXPECT_EQ (client->getTooltip(), tip);
}

TEST_F (ProbLfoFixture, RangeTextsFollowTheRangesTheirPowerAndSync)
{
    auto& panel = plfo();
    // With its power off a range shows dashes, and its slider is dimmed and disabled. Alpha is
    // kept in 8 bits, in steps of about 0.0039, hence the tolerance of 0.005.
    EXPECT_EQ (rangeTexts (0), juce::StringArray ({ "---", "---" }));
    EXPECT_NEAR (panel.getRangeSlider (0).getAlpha(), 0.38f, 0.005f);
    EXPECT_FALSE (panel.getRangeSlider (0).isEnabled());

    setParam ("mod1_plfo_raterngonoff", 1.0f);
    // The next checks read the panel at once, so the test stops here if the power change never
    // arrives.
    ASSERT_TRUE (waitFor ([&] { return panel.getRangeSlider (0).isEnabled(); }));
    EXPECT_EQ (panel.getRangeSlider (0).getAlpha(), 1.0f);
    EXPECT_EQ (rangeTexts (0), juce::StringArray ({ "0.01Hz", "20Hz" }));

    // The position is a share of 20 Hz: 0.5 * 20 = 10.
    setParam ("mod1_plfo_raterngmin", 0.5f);
    EXPECT_TRUE (waitFor ([&] { return rangeTexts (0)[0] == "10Hz"; }));

    // With Sync on the texts name the divisions the engine then plays.
    setParam ("mod1_plfo_raterngmin", 0.0f);
    setParam ("mod1_plfo_sync", 1.0f);
    EXPECT_TRUE (waitFor ([&] { return rangeTexts (0) == juce::StringArray ({ "16/1", "1/64" }); })) << rangeTexts (0).joinIntoString (" ");
    EXPECT_EQ (panel.getRateBox().getTextValueSuffix(), "sync");

    // Sync is still on here, yet the phase range keeps its percentages, padded to three digits.
    setParam ("mod1_plfo_phrngonoff", 1.0f);
    setParam ("mod1_plfo_phrngmin", 0.05f);
    EXPECT_TRUE (waitFor ([&] { return rangeTexts (1) == juce::StringArray ({ "005%", "100%" }); }));

    setParam ("mod1_plfo_phrngonoff", 0.0f);
    EXPECT_TRUE (waitFor ([&] { return rangeTexts (1) == juce::StringArray ({ "---", "---" }); }));
    EXPECT_NEAR (panel.getRangeSlider (1).getAlpha(), 0.38f, 0.005f);

    // The rate minimum and the phase power are back at 0 already; these three are what remains.
    for (const auto* id : { "mod1_plfo_raterngonoff", "mod1_plfo_sync", "mod1_plfo_phrngmin" })
        setParam (id, 0.0f);
}

// Calls the static text functions directly, so no window or timer is involved. An unsynced 0 reads
// 0.01Hz instead of 0Hz, and 0.123 * 20 gives 2.46Hz.
TEST_F (ProbLfoFixture, RangeTextTable)
{
    const struct
    {
        double v;
        bool synced;
        const char* text;
    } rates[] = { { 0.0, false, "0.01Hz" }, { 1.0, false, "20Hz" }, { 0.5, false, "10Hz" }, { 0.123, false, "2.46Hz" },
                  { 0.0, true, "16/1" }, { 1.0, true, "1/64" } };

    for (const auto& c : rates)
        EXPECT_EQ (KovaMod_ProbLfoPanel::rateRangeText (c.v, c.synced), c.text) << c.v;

    const std::pair<double, const char*> phases[] = { { 0.0, "000%" }, { 0.05, "005%" }, { 0.5, "050%" }, { 1.0, "100%" } };

    for (const auto& [v, text] : phases)
        EXPECT_EQ (KovaMod_ProbLfoPanel::phaseRangeText (v), text) << v;
}

TEST_F (ProbLfoFixture, DraggingAcrossTheRowSetsEachBarFromThePointer)
{
    KovaProbLFO_WaveProbSliderPanel weights (0);
    // Index 0 binds the bars to the mod1 parameters, which the checks below read back.
    weights.attach (state, 0);
    weights.setSize (300, 140);
    auto& first = weights.getBar (0);
    ASSERT_EQ (first.getBounds(), Bounds (2, 10, 36, 99));

    // A press at the bar's own top sets it to its top: the bar follows the pointer.
    weights.mouseDown (kitMouseEvent (weights, { 20.0f, 10.0f }));
    weights.mouseUp (kitMouseEvent (weights, { 20.0f, 10.0f }));
    // A tolerance of 0.02 is about two pixels of a bar 99 high.
    EXPECT_NEAR (param ("mod1_plfo_wp1"), 1.0f, 0.02f);

    // A drag below the row sets the bar above the pointer to its minimum; past the right end the last bar.
    weights.mouseDown (kitMouseEvent (weights, { 60.0f, 60.0f }));
    // With a pitch of 37, bar 2 covers x 39 to 74, so x 60 picks it. During a drag x alone chooses
    // the bar, even when y is outside the panel.
    weights.mouseDrag (kitMouseEvent (weights, { 60.0f, 200.0f }, juce::ModifierKeys::leftButtonModifier, juce::Point<float> (60.0f, 60.0f)));
    EXPECT_EQ (param ("mod1_plfo_wp2"), 0.0f);
    // The last bar ends at 2 + 7 * 37 + 36 = 297, so x 299 lies past it and still counts as bar 8.
    weights.mouseDrag (kitMouseEvent (weights, { 299.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, juce::Point<float> (60.0f, 60.0f)));
    EXPECT_NEAR (param ("mod1_plfo_wp8"), 1.0f, 0.02f);
    weights.mouseUp (kitMouseEvent (weights, { 299.0f, 10.0f }));
    EXPECT_EQ (weights.getDragTarget(), nullptr);

    // The one-pixel gap and the space above the row hit nothing.
    const auto before = param ("mod1_plfo_wp1");
    // Unlike a drag, a press has to land on a bar. Bar 1 ends before x 38 and bar 2 starts at 39.
    weights.mouseDown (kitMouseEvent (weights, { 38.0f, 50.0f }));
    EXPECT_EQ (weights.getDragTarget(), nullptr);
    weights.mouseDown (kitMouseEvent (weights, { 20.0f, 2.0f }));
    EXPECT_EQ (weights.getDragTarget(), nullptr);
    EXPECT_EQ (param ("mod1_plfo_wp1"), before);

    for (int k = 1; k <= 8; ++k)
        setParam ("mod1_plfo_wp" + juce::String (k), 0.5f);
}

TEST_F (ProbLfoFixture, TheTraceSweeps66PointsAndKeepsBadValuesOnTheTopEdge)
{
    juce::Value output;
    KovaProbLFO_WaveDispPanel trace (output);
    trace.setSize (200, 100);
    const auto plot = trace.getPlotArea();
    EXPECT_EQ (plot, juce::Rectangle<float> (10.0f, 11.0f, 180.0f, 78.0f));

    for (int i = 0; i < 66; ++i)
        trace.appendSample (0.5f);

    auto bounds = trace.getTracePath().getBounds();
    EXPECT_FLOAT_EQ (bounds.getY(), plot.getCentreY());
    // Points are a 64th of the plot width apart, so the 66th, at index 65, lies one step past the
    // right edge: 10 + 65 / 64 * 180 = 192.8.
    EXPECT_NEAR (bounds.getRight(), plot.getX() + 65.0f / 64.0f * plot.getWidth(), 0.01f);

    trace.appendSample (0.5f); // the 67th restarts the sweep
    // The count reads 0 and not 1 right after a restart.
    EXPECT_EQ (trace.getPointCount(), 0u);

    // Minus infinity goes to the top as well, so non-finite samples are replaced, not clamped by
    // sign.
    for (const auto bad : { std::nanf (""), INFINITY, -INFINITY })
    {
        trace.appendSample (bad);
        const auto last = trace.getTracePath().getCurrentPosition();
        EXPECT_FLOAT_EQ (last.y, plot.getY());
    }

    // Finite samples above 1 are not clamped: 1.2 is drawn at 11 - 0.2 * 78 = -4.6, above the
    // plot.
    trace.appendSample (1.2f);
    EXPECT_NEAR (trace.getTracePath().getCurrentPosition().y, plot.getY() - 0.2f * plot.getHeight(), 0.01f);

    KovaProbLFO_WaveDispPanel empty (output);
    // No expectation follows: the call just has to return.
    empty.appendSample (0.3f); // a zero-size panel renders into 1 x 1
}

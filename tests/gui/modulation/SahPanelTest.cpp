/*
 * Checks the sample-and-hold panel in three ways: its place and behaviour in the unit window, its
 * layout at a second size, and the trace it draws. The first test changes host parameters and
 * waits for the panel to show or hide the source controls. The other two build the panel or the
 * trace directly with a chosen size, so they need no open window. For the trace, samples are first
 * pushed and then drawn by a separate render call.
 */
#include "ModPanelFixture.h"

#include <cmath>

namespace
{
    using Bounds = juce::Rectangle<int>;

    struct SahFixture : public ModPanelFixture
    {
        KovaMod_SahPanel& sah() { return unitEditor().getSahPanel(); }
    };

}

TEST_F (SahFixture, TheSahTabLaysOutTheTraceAndTheTwoGroups)
{
    // Type 4 selects this tab. The bounds below are read only after the panel is showing.
    setParam ("mod_unit1_type", 4.0f);
    openUnitWindow();
    ASSERT_TRUE (waitFor ([&] { return sah().isVisible(); }));
    auto& panel = sah();

    EXPECT_EQ (inEditor (panel.getDisplay()), Bounds (332, 157, 212, 153));
    EXPECT_EQ (inEditor (panel.getGroupTitle (0)), Bounds (573, 145, 229, 20));
    EXPECT_EQ (inEditor (panel.getGroupTitle (1)), Bounds (573, 265, 229, 20));
    EXPECT_EQ (panel.getGroupTitle (0).getText(), "Source Signal");
    EXPECT_EQ (panel.getGroupTitle (1).getText(), "Sample & Hold");

    // The bounds are the label's; its control starts at the same x. The control width is listed
    // separately because the Phase label is 60 wide while its box is 100.
    const struct
    {
        int label;
        const char* text;
        Bounds bounds;
        juce::Component* control;
        int controlWidth;
    } cells[] = { { KovaMod_SahPanel::waveformLabel, "Waveform", { 573, 172, 100, 11 }, &panel.getWaveform(), 100 },
                  { KovaMod_SahPanel::phaseLabel, "Phase", { 702, 172, 60, 11 }, &panel.getPhase(), 100 },
                  { KovaMod_SahPanel::rateLabel, "Rate", { 573, 219, 100, 11 }, &panel.getRate(), 100 },
                  { KovaMod_SahPanel::sourceSyncLabel, "Sync", { 702, 219, 100, 11 }, &panel.getSourceSync(), 100 },
                  { KovaMod_SahPanel::samplingRateLabel, "Sampling Rate", { 573, 292, 90, 11 }, &panel.getSampleRate(), 90 },
                  { KovaMod_SahPanel::sampleSyncLabel, "Sync", { 681, 292, 27, 11 }, &panel.getSampleSync(), 27 },
                  { KovaMod_SahPanel::smoothLabel, "Smooth", { 726, 292, 76, 11 }, &panel.getSmooth(), 76 } };

    for (const auto& c : cells)
    {
        EXPECT_EQ (inEditor (panel.getLabel (c.label)), c.bounds) << c.text;
        EXPECT_EQ (panel.getLabel (c.label).getText(), c.text);
        // The control sits 14 pixels below the top of its label: Waveform has its label at y 172
        // and its menu at 186.
        EXPECT_EQ (inEditor (*c.control), Bounds (c.bounds.getX(), c.bounds.getY() + 14, c.controlWidth, 22)) << c.text;
    }

    // The default "Noise" has no phase, rate or sync of its own; "Sin" has.
    EXPECT_EQ (panel.getWaveform().getText(), "Noise");

    // The casts give the three different control types one common type, which the braced list
    // needs.
    for (auto* c : { (juce::Component*) &panel.getPhase(), (juce::Component*) &panel.getRate(), (juce::Component*) &panel.getSourceSync() })
        EXPECT_FALSE (c->isVisible());

    // The box is hidden, but its caption stays in view.
    EXPECT_TRUE (panel.getLabel (KovaMod_SahPanel::phaseLabel).isVisible());

    setParam ("mod1_sah_srcwave", 0.0f);
    // Once Phase shows, Rate and Sync are checked without another wait, so the three have to
    // appear together.
    ASSERT_TRUE (waitFor ([&] { return panel.getPhase().isVisible(); }));
    EXPECT_TRUE (panel.getRate().isVisible());
    EXPECT_TRUE (panel.getSourceSync().isVisible());

    // The suffix tells which way a rate box is showing its value. The source Sync must change the
    // source Rate and leave the Sampling Rate at "nosync".
    EXPECT_EQ (panel.getRate().getTextValueSuffix(), "nosync");
    setParam ("mod1_sah_srcsync", 1.0f);
    EXPECT_TRUE (waitFor ([&] { return panel.getRate().getTextValueSuffix() == "sync"; }));
    EXPECT_EQ (panel.getSampleRate().getTextValueSuffix(), "nosync");

    const std::pair<juce::SettableTooltipClient*, const char*> tips[] = {
        { &panel.getWaveform(), "Speed: Sets the source waveform" },
        { &panel.getPhase(), "Phase: Sets the waveform start position" },
        { &panel.getRate(), "Rate: Sets the source waveform rate" },
        { &panel.getSampleRate(), "Rate: Sets the sampling speedn" },
        { &panel.getSmooth(), "Smooth: Smooths the sample and hold output signal" },
        { &panel.getSourceSync(), "Sync: Bpm synced state" },
        { &panel.getSampleSync(), "Sync: Bpm synced state" }
    };

    for (const auto& [client, tip] : tips)
        EXPECT_EQ (client->getTooltip(), tip);

    // Puts the source wave and its sync back.
    setParam ("mod1_sah_srcwave", 4.0f);
    setParam ("mod1_sah_srcsync", 0.0f);
}

// Repeats the layout at a size with round numbers, which pins down how fractions become whole
// pixels. Proportions carry over from the tab: the Phase label is 0.6 of its box in both, 60 of
// 100 there and 117 of 195 here.
TEST_F (SahFixture, TheWorkedExampleAt1000By400)
{
    KovaMod_SahPanel panel (&processor.sahParams[1]);
    panel.setSize (1000, 400);

    EXPECT_EQ (panel.getDisplay().getBounds(), Bounds (37, 60, 412, 280));
    EXPECT_EQ (panel.getGroupTitle (0).getBounds(), Bounds (507, 35, 446, 38));
    EXPECT_EQ (panel.getLabel (KovaMod_SahPanel::waveformLabel).getBounds(), Bounds (507, 86, 195, 21));
    EXPECT_EQ (panel.getWaveform().getBounds(), Bounds (507, 113, 195, 41));
    EXPECT_EQ (panel.getLabel (KovaMod_SahPanel::phaseLabel).getBounds(), Bounds (758, 86, 117, 21));
    EXPECT_EQ (panel.getPhase().getBounds(), Bounds (758, 113, 195, 41));
    // For these two the position is enough: they share the columns at 507 and 758 with the row
    // above.
    EXPECT_EQ (panel.getRate().getBounds().getPosition(), juce::Point<int> (507, 202));
    EXPECT_EQ (panel.getSourceSync().getBounds().getPosition(), juce::Point<int> (758, 202));
    EXPECT_EQ (panel.getGroupTitle (1).getBounds(), Bounds (507, 263, 446, 38));
    EXPECT_EQ (panel.getLabel (KovaMod_SahPanel::samplingRateLabel).getBounds(), Bounds (507, 314, 175, 21));
    EXPECT_EQ (panel.getSampleRate().getBounds(), Bounds (507, 341, 175, 41));
    EXPECT_EQ (panel.getLabel (KovaMod_SahPanel::sampleSyncLabel).getBounds(), Bounds (717, 314, 52, 21));
    EXPECT_EQ (panel.getSampleSync().getBounds(), Bounds (717, 341, 52, 41));
    EXPECT_EQ (panel.getLabel (KovaMod_SahPanel::smoothLabel).getBounds(), Bounds (804, 314, 149, 21));
    EXPECT_EQ (panel.getSmooth().getBounds(), Bounds (804, 341, 149, 41));

    // Unbound (no parameters for unit 2): nothing selected, so the source controls show.
    panel.attach (state, 1);
    EXPECT_TRUE (panel.getPhase().isVisible());
}

TEST_F (SahFixture, TheTraceSweeps130PointsAndRestartsOnResize)
{
    // Built without a source to read from, so the trace holds just what the test pushes.
    KovaSah_WaveDispPanel trace (nullptr);
    trace.setSize (200, 100);
    const auto area = trace.getTraceArea();

    for (int i = 0; i < 130; ++i)
        trace.pushSample (1.0f);

    trace.renderTrace();
    // The step is the index of the last point drawn, so 130 samples end at 129. Points are a 128th
    // of the width apart, which puts the last one a step past the right edge.
    EXPECT_EQ (trace.getStep(), 129u);
    EXPECT_FLOAT_EQ (trace.getTrace().getBounds().getY(), area.getY());
    EXPECT_NEAR (trace.getTrace().getBounds().getRight(), area.getX() + 129.0f / 128.0f * area.getWidth(), 0.01f);

    trace.pushSample (0.0f); // the 131st starts again at the left edge, on the bottom
    trace.renderTrace();
    EXPECT_EQ (trace.getStep(), 0u);
    EXPECT_FLOAT_EQ (trace.getTrace().getCurrentPosition().y, area.getBottom());

    // Moves the sweep off its first point, so that a step of 0 after the resize can only come from
    // a restart.
    trace.pushSample (0.5f);
    trace.renderTrace();
    trace.setSize (300, 100);
    trace.pushSample (INFINITY);
    trace.renderTrace();
    EXPECT_EQ (trace.getStep(), 0u);
    // The area is read again because the one saved above belongs to the old width. An infinite
    // sample lands on the top edge.
    EXPECT_FLOAT_EQ (trace.getTrace().getCurrentPosition().y, trace.getTraceArea().getY());
}

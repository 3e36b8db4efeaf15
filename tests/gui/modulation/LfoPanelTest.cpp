/*
 * Checks the LFO editor at three levels: the laid-out panel in its window, the marker and the
 * display as single components, and the curve as a plain array of levels. Panel tests set
 * parameters through the fixture and wait for the controls to follow. Curve tests call curveLevels
 * directly with a settings struct and compare its 128 levels with values worked out from the same
 * wave tables. Timer 0 of the panel redraws the shape and timer 1 polls the phase.
 */
#include "ModPanelFixture.h"

#include "modulation/WaveShapeFactory.h"

namespace
{
    using Bounds = juce::Rectangle<int>;

    // Reads the tables the display itself draws from, so the expected curves differ from the drawn
    // ones only by the settings applied to them. p is the position in the cycle, from 0 to 1.
    float readDisplayTables (int wave, float p)
    {
        SpinLockedShared<LfoDisplayWaveTables> tables;
        return tables->read (wave, p);
    }
}

TEST_F (ModPanelFixture, TheLfoEditorLaysOutItsControls)
{
    openUnitWindow();
    auto& panel = lfo();

    EXPECT_EQ (inEditor (panel.getDisplay()), Bounds (330, 146, 187, 113));

    auto& chooser = panel.getWaveformChooser();

    // Two rows of four: button 5 is column 1 of row 1, at x 333 + 45 = 378 and y 269 + 31 = 300.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (inEditor (chooser.getButton (i)), Bounds (333 + 45 * (i % 4), 269 + 31 * (i / 4), 45, 31)) << i;

    EXPECT_TRUE (chooser.getButton (0).getToggleState());

    const int toggleX[] = { 539, 610, 681, 752 };
    // Lists the knobs from left to right on the panel. The toggles are reached by casting 0 to 3,
    // so the first four Toggle values have to stay in the order of their places.
    const LfoUnitPanel::Knob knobOrder[] = { LfoUnitPanel::rate, LfoUnitPanel::offset, LfoUnitPanel::phase, LfoUnitPanel::jitter };
    const char* const captions[] = { "Rate", "Offset", "Phase", "Jitter" };
    const char* const toggleTexts[] = { "Sync", "Phi", "Exp", "Sat" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (inEditor (panel.getToggle ((LfoUnitPanel::Toggle) i)), Bounds (toggleX[i], 140, 55, 38)) << i;
        EXPECT_EQ (panel.getToggle ((LfoUnitPanel::Toggle) i).getButtonText(), toggleTexts[i]);
        EXPECT_EQ (inEditor (panel.getKnob (knobOrder[i])), Bounds (toggleX[i] + 3, 197, 49, 84)) << i;
        EXPECT_EQ (panel.getKnob (knobOrder[i]).getName(), captions[i]);
    }

    EXPECT_EQ (inEditor (panel.getWidthLabel()), Bounds (537, 302, 38, 18));
    EXPECT_EQ (panel.getWidthLabel().getText(), "Width");
    EXPECT_EQ (inEditor (panel.getKnob (LfoUnitPanel::width)), Bounds (586, 293, 151, 36));
    EXPECT_EQ (inEditor (panel.getKnob (LfoUnitPanel::smooth)), Bounds (754, 292, 56, 39));

    // The texts are compared letter by letter, so a changed tip has to be changed here as well.
    const std::pair<juce::Component*, const char*> tips[] = {
        { &panel.getKnob (LfoUnitPanel::rate), "Rate: Sets the lfo speed" },
        { &panel.getKnob (LfoUnitPanel::phase), "Phase: Controls the waveform start phase position" },
        { &panel.getKnob (LfoUnitPanel::offset), "Offset: Adds the offset to the LFO signal" },
        { &panel.getKnob (LfoUnitPanel::jitter), "Jitte: Adds some randomness to the LFO signal" },
        { &panel.getKnob (LfoUnitPanel::width), "Width: Controls the amp width of the LFO signal" },
        { &panel.getKnob (LfoUnitPanel::smooth), "Smooth: Smooths the LFO signal" },
        { &panel.getToggle (LfoUnitPanel::sync), "Rate Sync: LFO speed will sync to the host bpm speed" },
        { &panel.getToggle (LfoUnitPanel::invert), "Invert: inverts the LFO signal" },
        { &panel.getToggle (LfoUnitPanel::square), "Square Root: Squares the LFO signal" },
        { &panel.getToggle (LfoUnitPanel::saturate), "Saturat: Saturates the LFO signal" },
        { &chooser.getButton (3), "Waveform: Changes the LFO waveform" }
    };

    for (const auto& [control, tip] : tips)
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (control)->getTooltip(), tip);
}

TEST_F (ModPanelFixture, TheRateTextNamesTheRateTheEnginePlays)
{
    auto& panel = lfo();
    auto& rateKnob = panel.getKnob (LfoUnitPanel::rate);

    // The free rate runs evenly in ratio from 0.01 Hz to 20 Hz, so the middle is the root of their
    // product: sqrt (0.01 * 20) = 0.447.
    const std::pair<double, const char*> free[] = { { 0.5, "0.447Hz" }, { 1.0, "20Hz" }, { 0.0, "0.01Hz" } };

    for (const auto& [v, text] : free)
        EXPECT_EQ (rateKnob.getTextFromValue (v), text) << v;

    // The same knob value now reads as a note length. The text is made from the sync parameter at
    // the time of the call, so switching it back below brings the Hz text again.
    setParam ("mod1_lfo_sync", 1.0f);
    const std::pair<double, const char*> synced[] = { { 0.0, "16/1" }, { 1.0, "1/64" } };

    for (const auto& [v, text] : synced)
        EXPECT_EQ (rateKnob.getTextFromValue (v), text) << v;

    EXPECT_EQ (rateKnob.getTextFromValue (0.5), syncRateName (0.5));
    EXPECT_EQ (syncRateName (0.5), "1/2T");

    setParam ("mod1_lfo_sync", 0.0f);
    EXPECT_EQ (rateKnob.getTextFromValue (0.5), "0.447Hz");
}

TEST_F (ModPanelFixture, AHostWaveChangeLightsItsButtonAndRedrawsTheShape)
{
    openUnitWindow();
    auto& chooser = lfo().getWaveformChooser();

    setParam ("mod1_lfo_wave", 5.0f);
    ASSERT_TRUE (waitFor ([&] { return chooser.getCurrentIndex() == 5; }));

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (chooser.getButton (i).getToggleState(), i == 5) << i;

    // The change starts the redraw timer, which stops by itself once the shape is drawn.
    EXPECT_TRUE (lfo().isTimerRunning (0));
    EXPECT_TRUE (waitFor ([&] { return ! lfo().isTimerRunning (0); }));

    // A click on a wave writes the parameter.
    chooser.getButton (2).triggerClick();
    EXPECT_TRUE (waitFor ([&] { return param ("mod1_lfo_wave") == 2.0f; }));
    setParam ("mod1_lfo_wave", 0.0f);
}

TEST_F (ModPanelFixture, WidthZeroDrawsAFlatLineAtMidHeight)
{
    openUnitWindow();
    // Width 0 takes the wave out and leaves only the offset, and 0.5 is the middle of the range.
    setParam ("mod1_lfo_wid", 0.0f);
    setParam ("mod1_lfo_offst", 0.5f);
    auto& display = lfo().getDisplay();

    // A flat box alone is not enough: the timer must have stopped too, so that the curve measured
    // is the final one.
    ASSERT_TRUE (waitFor ([&]
    {
        const auto box = display.getCurve().getBounds();
        return ! lfo().isTimerRunning (0) && box.getHeight() < 0.01f;
    }));

    const auto area = display.getCurveArea();
    EXPECT_NEAR (display.getCurve().getBounds().getY(), area.getCentreY(), 0.01f);
    setParam ("mod1_lfo_wid", 1.0f);
}

TEST_F (ModPanelFixture, ThePhasePollRunsOnlyWhileTheEditorShows)
{
    openUnitWindow();
    auto& overlay = lfo().getDisplay().getOverlay();
    ASSERT_TRUE (lfo().isTimerRunning (1));

    // The window is not on a screen here: the poll reads nothing.
    editor->getRecords().lfo->phaseValue = 0.5;
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (150)); // past the poll's ticks
    EXPECT_TRUE (overlay.getMarker().isEmpty());
}

TEST (LfoPhaseMarker, SpansTheCurveAreaFromPhaseZeroToOne)
{
    LfoWavePhasePosOverlay overlay (juce::Colour (0xff808080));
    overlay.setSize (180, 60);

    for (const auto phase : { 0.0f, 0.5f, 1.0f })
    {
        overlay.phase = phase;
        // Setting the phase draws nothing; this call builds the marker from it. At 0.5 on a width
        // of 180 the line is centred at 90.
        overlay.renderPhaseLine();
        const auto box = overlay.getMarker().getBounds();
        EXPECT_NEAR (box.getCentreX(), 180.0f * phase, 0.01f) << phase;
        EXPECT_NEAR (box.getHeight(), 60.0f, 0.01f);
    }
}

//==============================================================================
namespace
{
    struct CurveCase
    {
        const char* name;
        // In the order of the braces below: wave, phase, offset, width, then invert and square.
        LfoShapeSettings settings;
        std::function<float (int i, float x)> expected;
    };

    // The 128 points are about 1/127 apart, so point 127 lies at 0.999998; the limit keeps x from
    // passing the end of the cycle.
    float xOf (int i) { return juce::jmin (1.0f, (float) i * 0.007874f); }
}

TEST (LfoCurve, FollowsTheSettingsInTheirOrder)
{
    SpinLockedShared<LfoDisplayWaveTables> tables;
    const auto wave = [] (int k, float p) { return readDisplayTables (k, p); };

    // An offset of 0.5 is neutral and the distance from it counts twice: 0.75 adds (0.75 - 0.5) *
    // 2 = 0.5, cut off at 1. Inverting comes before squaring: a wave level of 0.2 becomes 0.8 and
    // then 0.64, where the other order would give 0.96.
    const CurveCase cases[] = {
        { "width 0, offset 0.5: flat at half", { 0, 0.0f, 0.5f, 0.0f }, [] (int, float) { return 0.5f; } },
        { "width 0, offset 1: flat at the top", { 3, 0.3f, 1.0f, 0.0f }, [] (int, float) { return 1.0f; } },
        { "phase 0.25 shifts the cycle", { 1, 0.25f, 0.5f, 1.0f },
          [wave] (int, float x) { return wave (1, std::fmod (x + 0.25f, 1.0f)); } },
        { "invert and square", { 2, 0.0f, 0.5f, 1.0f, true, true },
          [wave] (int, float x) { const auto y = 1.0f - wave (2, x); return y * y; } },
        { "offset 0.75 lifts by half", { 3, 0.0f, 0.75f, 1.0f },
          [wave] (int, float x) { return juce::jmin (1.0f, wave (3, x) + 0.5f); } },
    };

    for (const auto& c : cases)
    {
        const auto levels = LfoWaveDispPanel::curveLevels (*tables, c.settings);

        for (int i = 0; i < 128; ++i)
            ASSERT_NEAR (levels[(size_t) i], c.expected (i, xOf (i)), 1.0e-5f) << c.name << " at " << i;
    }
}

TEST (LfoCurve, SaturatesFullScaleJustBelowTheTop)
{
    SpinLockedShared<LfoDisplayWaveTables> tables;
    LfoShapeSettings s;
    s.wave = 3; // "Up": reaches full scale
    s.saturate = true;
    const auto levels = LfoWaveDispPanel::curveLevels (*tables, s);
    const auto top = *std::max_element (levels.begin(), levels.end());
    // Pins the number the next checks rest on: full scale goes through the saturation and is
    // scaled by 1.28, which ends near 0.975.
    EXPECT_NEAR (tanhSaturate (1.0f) * 1.28f, 0.975f, 0.001f);
    EXPECT_LE (top, tanhSaturate (1.0f) * 1.28f + 1.0e-6f);
    // The lower bound makes sure that the wave really gets to the top, since a curve that is too
    // low would pass the upper one.
    EXPECT_GT (top, 0.95f);
}

TEST (LfoCurve, TheRandomWaveIsAFourLevelStaircase)
{
    SpinLockedShared<LfoDisplayWaveTables> tables;
    LfoShapeSettings s;
    s.wave = 7;
    const auto levels = LfoWaveDispPanel::curveLevels (*tables, s);

    for (int i = 0; i < 128; ++i)
        EXPECT_NEAR (levels[(size_t) i], WaveShapeFactory::evaluate (20, xOf (i)), 0.02f) << i;

    // Two displays of the same settings draw the same: no random values.
    EXPECT_EQ (levels, LfoWaveDispPanel::curveLevels (*tables, s));
}

TEST (LfoCurve, ANarrowDisplayKeepsItsOldCurve)
{
    LfoWaveDispPanel display ([] { return LfoShapeSettings {}; }, juce::Colour (0xff406080));
    display.setSize (100, 40);
    const auto before = display.getCurve();
    // With an empty curve the comparison at the end would hold for a display that drew nothing.
    ASSERT_FALSE (before.isEmpty());

    // A width of 2 leaves nothing for the curve area, so there is no room to draw in and the curve
    // of the wider size stays.
    display.setSize (2, 40);
    EXPECT_EQ (display.getCurveArea().getWidth(), 0.0f);
    EXPECT_EQ (display.getCurve().getBounds(), before.getBounds());
}

/*
 * Tests the Euclid panel from the pattern arithmetic up to the pixels of its ring display. Knob
 * values of a track become a pattern of pulses and rests, the display keeps one pattern per track,
 * and renderRhythm draws them with or without a position marker. The drawing tests compare colours
 * sampled before and after a change instead of naming fixed colours, so the order of sampling and
 * rendering matters. The pattern, note name and list checks use static functions and need no
 * panel.
 */
#include "SeqPanelFixture.h"

#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"

namespace
{
    std::string text (const std::vector<int>& pattern)
    {
        std::string s;

        for (auto step : pattern)
            s += step != 0 ? 'x' : '.';

        return s;
    }

    /** The Euclid panel at the size of the sequencer tab, on the processor's Euclid state. */
    struct EuclidPanelTest : public KitFixture
    {
        // Declared ahead of the panel because members are built in declaration order and the
        // panel's constructor takes this value.
        juce::Value position { juce::var (-1) };
        KovaQuilt2_EuclidPanel panel { &processor.euclidParams, position };
        std::string attachOutput;

        EuclidPanelTest()
        {
            panel.setBounds (0, 0, 932, 328);
            attachOutput = errorOutputOf ([this] { panel.attachParameters (state); });
            panel.applyColourScheme();
        }

        EuclidSeq_RhythmDispPanel& display() { return panel.getDisplay(); }

        /** The shown picture's pixel in the rectangle of step j of n on ring t: at its centre, or
            just inside its top-left corner, outside the dot's circle. */
        juce::Colour dotPixel (int t, int j, int n, bool corner)
        {
            // The same dotRect function supplies the sampling position for any ring, so the tests
            // hold no pixel coordinates of their own. The corner sample is moved one pixel inwards
            // to stay within the rectangle, where a square covers it and a round dot does not.
            const auto r = EuclidSeq_RhythmDispPanel::dotRect ((float) display().getWidth(), (float) display().getHeight(), t, j, n);
            const auto at = corner ? r.getTopLeft().toInt() + juce::Point<int> (1, 1) : r.getCentre().toInt();
            return display().getShownImage().getPixelAt (at.x, at.y);
        }

        juce::Colour dotCentre (int t, int j, int n) { return dotPixel (t, j, n, false); }
        juce::Colour dotCorner (int t, int j, int n) { return dotPixel (t, j, n, true); }
    };
}

TEST (EuclidPattern, FollowsBjorklundThenStartsOnAPulseAndRotates)
{
    struct Case { double steps, pulses, rotate; const char* pattern; };
    // Steps and pulses are stored one below their count: 7 and 2 mean 8 steps with 3 pulses,
    // "x..x..x.". Rotation moves the pattern to the right, so 1 gives ".x..x..x", and it wraps at
    // the length, so 8 equals 0. A negative rotation counts as none, and more pulses than steps
    // fill the whole pattern.
    const Case cases[] = { { 7, 2, 0, "x..x..x." },   { 7, 2, 1, ".x..x..x" },   { 15, 4, 0, "x..x..x..x..x..." },
                           { 15, 3, 0, "x...x...x...x..." }, { 5, 3, 0, "xx.xx." }, { 4, 1, 0, "x.x.." },
                           { 15, 14, 0, "xxxxxxxxxxxxxxx." }, { 15, 15, 0, "xxxxxxxxxxxxxxxx" }, { 15, 0, 0, "x..............." },
                           { 7, 9, 0, "xxxxxxxx" },    { 7, 2, 8, "x..x..x." },   { 11, 3, 0, "x..x..x..x.." },
                           { 7, 1, 2, "..x...x." },    { 11, 2, 6, "..x...x...x." }, { 7, 5, 0, "xxx.xxx." },
                           { 0, 0, 3, "x" },           { 7, 2, -1, "x..x..x." } };

    for (const auto& c : cases)
        EXPECT_EQ (text (EuclidSeq_TrkCtrlPanel::patternFor (c.steps, c.pulses, c.rotate)), c.pattern)
            << c.steps << " " << c.pulses << " " << c.rotate;

    EXPECT_TRUE (EuclidSeq_TrkCtrlPanel::computeEuclideanPattern (0, 0).empty());
    // The inner function takes plain counts, here 4 steps and 1 pulse, and may end on its pulse.
    // Only patternFor turns the result so that it starts on one before it applies the rotation.
    EXPECT_EQ (text (EuclidSeq_TrkCtrlPanel::computeEuclideanPattern (4, 1)), "...x");
}

TEST_F (EuclidPanelTest, LaysOutTheTracksAndTheDisplay)
{
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;
    EXPECT_EQ (display().getBounds(), juce::Rectangle<int> (602, 1, 329, 326));

    // Four strips of 82 pixels fill the panel's height of 328 exactly.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (panel.getTrack (t).getBounds(), juce::Rectangle<int> (0, 82 * t, 595, 82));

    auto& strip = panel.getTrack (1);
    EXPECT_EQ (strip.getPowerButton().getBounds(), juce::Rectangle<int> (9, 9, 22, 22));
    EXPECT_EQ (strip.getRndButton().getBounds(), juce::Rectangle<int> (9, 52, 22, 22));

    // The knobs are 76 pixels apart, except for the wider gap between 279 and 424, which holds the
    // relative button, the range label and the combo box.
    const int x[] = { 51, 127, 203, 279, 424, 500 };
    const int knob[] = { EuclidSeq_TrkCtrlPanel::stepsKnob, EuclidSeq_TrkCtrlPanel::pulseKnob, EuclidSeq_TrkCtrlPanel::rotateKnob,
                         EuclidSeq_TrkCtrlPanel::pitchKnob, EuclidSeq_TrkCtrlPanel::veloKnob, EuclidSeq_TrkCtrlPanel::gateKnob };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (strip.getKnob (knob[i]).getBounds(), juce::Rectangle<int> (x[i], 7, 69, 70)) << i;

    EXPECT_TRUE (strip.getKnob (EuclidSeq_TrkCtrlPanel::accKnob).getBounds().isEmpty());
    // The shift knob has the same bounds as the pitch knob, so only one of the two may be visible
    // at a time.
    EXPECT_EQ (strip.getPitchShiftKnob().getBounds(), juce::Rectangle<int> (279, 7, 69, 70));
    EXPECT_EQ (strip.getRelativeButton().getBounds(), juce::Rectangle<int> (356, 11, 53, 19));
    EXPECT_EQ (strip.getModRangeLabel().getBounds(), juce::Rectangle<int> (356, 33, 53, 15));
    EXPECT_EQ (strip.getModRangeCombo().getBounds(), juce::Rectangle<int> (357, 52, 51, 20));
    EXPECT_EQ (strip.getModRangeCombo().getText(), "1oct");
    EXPECT_EQ (strip.getPowerButton().getTooltip(), "Toggles the this track on/off");

    // Track 1 has neither a pitch shift nor a relative mode.
    EXPECT_EQ (panel.getTrack (0).getPitchShiftKnob().getParentComponent(), nullptr);
    EXPECT_EQ (panel.getTrack (0).getRelativeButton().getParentComponent(), nullptr);
}

TEST_F (EuclidPanelTest, TheRingsStartFromTheDefaultsAndFollowTheKnobs)
{
    // Each ring has its own length: 16, 8, 12 and 8 steps. The third starts rotated by 6, so
    // setting its rotation to 0 below brings the first pulse back to the front.
    const char* defaults[] = { "x...x...x...x...", "..x...x.", "..x...x...x.", "xxx.xxx." };

    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (text (display().getTrackPattern (t)), defaults[t]) << t;

    panel.getTrack (2).getKnob (EuclidSeq_TrkCtrlPanel::rotateKnob).getMainKnob().setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (text (display().getTrackPattern (2)), "x...x...x...");

    // A marker on step 21 mod n; a 5-step ring marks its step 1.
    display().setTrackPattern (3, { 1, 0, 1, 0, 0 });
    // These samples must be taken before the marker is drawn. Position 21 falls on index 5 of the
    // 16-step ring, index 5 of the 8-step ring and index 1 of the 5-step ring. Index 4 of the
    // first ring is not marked and has to keep its colour.
    const auto unmarked = dotCentre (0, 5, 16), pulse = dotCentre (0, 4, 16), rest8 = dotCentre (1, 5, 8);
    display().renderRhythm (true, 21);
    EXPECT_NE (dotCentre (0, 5, 16), unmarked);
    EXPECT_NE (dotCentre (1, 5, 8), rest8);
    EXPECT_EQ (dotCentre (0, 4, 16), pulse);
    // Sampled while the marker is on, so the difference after renderRhythm (false, 0) shows that
    // the marker has gone.
    const auto restOn5 = dotCentre (3, 1, 5);
    display().renderRhythm (false, 0);
    EXPECT_NE (dotCentre (3, 1, 5), restOn5);

    // A switched-off track shows no ring.
    const auto background = display().getBackgroundColour();
    // Without this check the comparisons below would also pass if the dot had never been drawn.
    // Index 3 of this ring is a rest and index 2 a pulse, and both must vanish.
    EXPECT_NE (dotCentre (1, 3, 8), background);
    panel.getTrack (1).getPowerButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (display().isTrackActive (1));
    EXPECT_EQ (dotCentre (1, 2, 8), background);
    EXPECT_EQ (dotCentre (1, 3, 8), background);
}

TEST_F (EuclidPanelTest, APulseMarkerIsASquareAndARestMarkerADot)
{
    // With every step of ring 0 a pulse, position 21 marks a pulse there at index 5. On the 5-step
    // ring it marks index 1, which is a rest, so one render shows both marker shapes.
    display().setTrackPattern (0, std::vector<int> (16, 1));
    display().setTrackPattern (3, { 1, 0, 1, 0, 0 });
    const auto pulseCorner = dotCorner (0, 5, 16), restCorner = dotCorner (3, 1, 5), restCentre = dotCentre (3, 1, 5);

    display().renderRhythm (true, 21);
    EXPECT_NE (dotCorner (0, 5, 16), pulseCorner);
    // A rest marker changes the centre but leaves the corner as it was, while the pulse marker
    // above also reaches the corner.
    EXPECT_EQ (dotCorner (3, 1, 5), restCorner);
    EXPECT_NE (dotCentre (3, 1, 5), restCentre);
}

TEST_F (EuclidPanelTest, ValueTextsAndRelativePitch)
{
    auto& strip = panel.getTrack (2);
    struct Case { KovaModulatableKnob& knob; double value; const char* text; };
    // The texts are requested for given values without moving the knobs. Velocity 0.5 is 63.5 on a
    // scale of 127 and is cut to "63". A shift shows its plus sign only above zero.
    const Case cases[] = { { strip.getKnob (EuclidSeq_TrkCtrlPanel::stepsKnob), 15, "16" },
                           { strip.getKnob (EuclidSeq_TrkCtrlPanel::rotateKnob), 3, "3" },
                           { strip.getKnob (EuclidSeq_TrkCtrlPanel::veloKnob), 0.5, "63" },
                           { strip.getKnob (EuclidSeq_TrkCtrlPanel::gateKnob), 0.5, "50%" },
                           { strip.getKnob (EuclidSeq_TrkCtrlPanel::pitchKnob), 60, "C3" },
                           { strip.getPitchShiftKnob(), 0, "0st" },
                           { strip.getPitchShiftKnob(), 7, "+7st" },
                           { strip.getPitchShiftKnob(), -5, "-5st" } };

    for (const auto& c : cases)
        EXPECT_EQ (c.knob.getMainKnob().getTextFromValue (c.value), c.text) << c.text;

    EXPECT_TRUE (strip.getKnob (EuclidSeq_TrkCtrlPanel::pitchKnob).isVisible());
    EXPECT_FALSE (strip.getPitchShiftKnob().isVisible());
    strip.getRelativeButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (strip.getKnob (EuclidSeq_TrkCtrlPanel::pitchKnob).isVisible());
    EXPECT_TRUE (strip.getPitchShiftKnob().isVisible());

    // The first argument picks the knob group, with 0 for velocity, and the second switches it off
    // with 0 or on with 1. The gate knob must not react to a change meant for velocity.
    panel.setGlobalStepKnobsEnabled (0, 0);
    EXPECT_FALSE (strip.getKnob (EuclidSeq_TrkCtrlPanel::veloKnob).isEnabled());
    EXPECT_TRUE (strip.getKnob (EuclidSeq_TrkCtrlPanel::gateKnob).isEnabled());
    panel.setGlobalStepKnobsEnabled (0, 1);
    EXPECT_TRUE (strip.getKnob (EuclidSeq_TrkCtrlPanel::veloKnob).isEnabled());
}

TEST (EuclidNoteNames, TheOctaveNumberFollowsTheHost)
{
    using H = juce::PluginHostType;
    struct Case { H::HostType host; const char* note60; };
    // Note 60 lies in the sixth octave from the bottom, 60 / 12 = 5, and the host's offset is
    // added to that: -2 gives "C3", -1 gives "C4" and 0 gives "C5".
    const Case cases[] = { { H::Reaper, "C4" }, { H::AvidProTools, "C4" }, { H::CakewalkByBandlab, "C4" },
                           { H::FruityLoops, "C5" }, { H::SteinbergCubase10, "C3" }, { H::UnknownHost, "C3" } };

    for (const auto& c : cases)
        EXPECT_EQ (EuclidSeq_TrkCtrlPanel::makeNoteNames (EuclidSeq_TrkCtrlPanel::octaveOffsetFor (c.host))[60], c.note60);

    const auto names = EuclidSeq_TrkCtrlPanel::makeNoteNames (-2);
    // In a negative octave the minus sign stands before the letter. Note 13 has octave 13 / 12 - 2
    // = -1 and reads "-C#1", while note 127 has 10 - 2 = 8 and reads "G8".
    EXPECT_EQ (names[0], "-C2");
    EXPECT_EQ (names[13], "-C#1");
    EXPECT_EQ (names[127], "G8");
}

TEST (EuclidDisplay, TakesOnlyAWellFormedList)
{
    using List = std::vector<std::vector<int>>;
    // A list is accepted when it holds exactly four patterns of 1 to 16 steps, each step being 0
    // or 1. The lengths may differ from ring to ring.
    EXPECT_TRUE (EuclidSeq_RhythmDispPanel::isWellFormed ({ { 1 }, { 0, 1 }, std::vector<int> (16, 1), { 1, 0, 0 } }));

    // Each entry breaks the rule in its own way: two patterns, three patterns, an empty one, one
    // of 17 steps, a step with the value 2, and five patterns.
    const List bad[] = { { { 1, 0 }, {} }, { { 1 }, { 1 }, { 1 } }, { { 1 }, { 1 }, { 1 }, {} },
                         { { 1 }, { 1 }, { 1 }, std::vector<int> (17, 1) }, { { 1 }, { 2 }, { 1 }, { 1 } },
                         { { 1 }, { 1 }, { 1 }, { 1 }, { 1 } } };

    for (const auto& list : bad)
        EXPECT_FALSE (EuclidSeq_RhythmDispPanel::isWellFormed (list)) << list.size();
}

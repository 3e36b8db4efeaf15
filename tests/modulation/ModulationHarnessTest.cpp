// Modulation units and macros through host parameters, heard in the notes the plug-in plays.

#include "engine/EngineHarnessSupport.h"

using namespace EngineHarness;

namespace
{
    /** Plays eight bars with every cell at pitch 0 and every cell's pitch on source 1 (unit 1) at
        full depth (12 semitones at a source of 1); returns the keys played. */
    std::vector<int> keysWithUnitOneOnThePitch (int blockSize, const std::function<void (EngineHost&)>& configure)
    {
        EngineHost h (4096);
        h.setPitches ({ 0, 0, 0, 0, 0, 0, 0 });

        for (int cell = 1; cell <= 7; ++cell)
        {
            const auto id = "hexa_pitch" + juce::String (cell);
            h.set (id + "_modsrc1", 1.0f);
            h.set (id + "_moddep1", 1.0f);

            h.processor.hexaParams.setParameter ("hexa_pitch_modactivestate" + juce::String (cell), 1.0f, 0);
        }

        h.engine().getHexaEngine().setRandomSeed (3);
        h.engine().getModHandler().seedRandom (3);
        configure (h);
        h.play (samplesPerSixteenthAt120 * 16 * 8, blockSize);
        return h.notes().keys();
    }

    void steppedSyncedLfo (EngineHost& h)
    {
        h.set ("mod1_lfo_wave", 7.0f);                 // four levels
        h.set ("mod1_lfo_sync", 1.0f);
        h.set ("mod1_lfo_rate", 8.0f / 26.9999f + 1.0e-6f); // one bar
        h.set ("mod1_lfo_ph", 1.0f / 32.0f);            // each step reads its level mid-step
    }

    std::vector<int> keysWithoutModulation()
    {
        return keysWithUnitOneOnThePitch (512, [] (EngineHost& h) { h.set ("mod_unit1_onoff", 0.0f); });
    }
}

TEST (ModulationHarness, UnitOneOffLeavesTheNotesOfNoModulation)
{
    const auto off = keysWithoutModulation();
    const auto unrouted = keysWithUnitOneOnThePitch (512, [] (EngineHost& h)
    {
        for (int cell = 1; cell <= 7; ++cell)
            h.set ("hexa_pitch" + juce::String (cell) + "_modsrc1", 0.0f);
    });

    ASSERT_GE (off.size(), 128u);
    EXPECT_EQ (off, unrouted);
}

TEST (ModulationHarness, SyncedSteppedLfoMovesThePitchThroughItsLevelsPerBarAtAnyBlockSize)
{
    const auto plain = keysWithoutModulation();
    const auto keys = keysWithUnitOneOnThePitch (512, steppedSyncedLfo);
    ASSERT_GE (keys.size(), 128u);
    ASSERT_EQ (keys.size(), plain.size());

    // Four levels per bar, a quarter bar each: 0, 4, 8 and 12 semitones, aligned to the bar.
    for (size_t i = 0; i < 128; ++i)
        EXPECT_EQ (keys[i] - plain[i], 4 * (int) ((i % 16) / 4)) << "step " << i;

    // The same notes over the eight bars at other block sizes.
    const auto firstBars = [] (std::vector<int> k) { k.resize (juce::jmin (k.size(), (size_t) 128)); return k; };
    EXPECT_EQ (firstBars (keysWithUnitOneOnThePitch (64, steppedSyncedLfo)), firstBars (keys));
    EXPECT_EQ (firstBars (keysWithUnitOneOnThePitch (4096, steppedSyncedLfo)), firstBars (keys));
}

TEST (ModulationHarness, MacroOneAndMacroFiveReachTheHexaPitch)
{
    const auto viaMacro = [] (const char* macro, int source)
    {
        return keysWithUnitOneOnThePitch (512, [macro, source] (EngineHost& h)
        {
            for (int cell = 1; cell <= 7; ++cell)
                h.set ("hexa_pitch" + juce::String (cell) + "_modsrc1", (float) source);

            h.set (macro, 1.0f);
        });
    };

    const auto plain = keysWithoutModulation();
    const auto glide = viaMacro ("mod_macro1", 5);
    const auto button = viaMacro ("mod_macro5", 9);
    ASSERT_EQ (glide.size(), plain.size());
    ASSERT_EQ (button.size(), plain.size());

    for (size_t i = 1; i < plain.size(); ++i)
    {
        EXPECT_EQ (glide[i] - plain[i], 12) << i;
        EXPECT_EQ (button[i] - plain[i], 12) << i;
    }

    EXPECT_EQ (button[0] - plain[0], 12) << "a button macro switches from the first block";
    EXPECT_LT (glide[0] - plain[0], 12) << "a knob macro glides up over 10 ms from 0";
}

namespace
{
    constexpr float oneBarDivision = 8.0f / 26.9999f + 1.0e-6f;

    /** Like keysWithUnitOneOnThePitch, but the host tempo drops from 120 to 90 BPM after four bars. */
    std::vector<int> keysAcrossATempoChange (const std::function<void (EngineHost&)>& configure)
    {
        return keysWithUnitOneOnThePitch (512, [configure] (EngineHost& h)
        {
            configure (h);
            h.play (samplesPerSixteenthAt120 * 16 * 4, 512);
            h.transport().bpm = 90.0;
        });
    }
}

TEST (ModulationHarness, ProbabilityLfoWithOneWeightDrawsThatShapeAndKeepsItsDivisionAcrossATempoChange)
{
    const auto threeLevels = [] (EngineHost& h, const char* prefix)
    {
        h.set (juce::String (prefix) + "_sync", 1.0f);
        h.set (juce::String (prefix) + "_rate", oneBarDivision);
        h.set (juce::String (prefix) + "_ph", 1.0f / 32.0f);
    };

    const auto lfo = keysAcrossATempoChange ([threeLevels] (EngineHost& h)
    {
        h.set ("mod1_lfo_wave", 6.0f);
        threeLevels (h, "mod1_lfo");
    });

    const auto probability = keysAcrossATempoChange ([threeLevels] (EngineHost& h)
    {
        h.set ("mod_unit1_type", 1.0f);

        for (int w = 1; w <= 8; ++w)
            h.set ("mod1_plfo_wp" + juce::String (w), w == 7 ? 1.0f : 0.0f);

        threeLevels (h, "mod1_plfo");
    });

    ASSERT_GE (lfo.size(), 128u);
    EXPECT_EQ (probability, lfo);
}

// Modulation units and macros through host parameters, heard in the notes the plug-in plays.

#include "engine/EngineHarnessSupport.h"

#include <set>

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

namespace
{
    constexpr juce::int64 oneBar = samplesPerSixteenthAt120 * 16;
    constexpr float quarterDivision = 14.0f / 26.9999f + 1.0e-6f;

    /** The pitch offset each step was moved by, against the same run without modulation. */
    std::vector<int> offsetsFrom (const std::vector<int>& keys, const std::vector<int>& plain)
    {
        std::vector<int> offsets;

        for (size_t i = 0; i < juce::jmin (keys.size(), plain.size()); ++i)
            offsets.push_back (keys[i] - plain[i]);

        return offsets;
    }

    /** Unit 1 off for the first bars, then the eight bars of keysWithUnitOneOnThePitch. */
    std::vector<int> keysWithoutModulationAfter (juce::int64 samples)
    {
        return keysWithUnitOneOnThePitch (512, [samples] (EngineHost& h)
        {
            h.set ("mod_unit1_onoff", 0.0f);
            h.play (samples, 512);
        });
    }

    int steppedLevelAt (size_t step) { return 4 * (int) ((step % 16) / 4); }
}

TEST (ModulationHarness, SwitchingUnitOneOffAndOnOrItsTypeAwayAndBackRealignsToTheBar)
{
    const auto plain = keysWithoutModulationAfter (2 * oneBar);

    // The stepped LFO for a bar, id at "during" for a bar, then at "after" for the rest.
    const auto offsetsWithABar = [&plain] (const char* id, float during, float after)
    {
        return offsetsFrom (keysWithUnitOneOnThePitch (512, [=] (EngineHost& h)
        {
            steppedSyncedLfo (h);
            h.play (oneBar, 512);
            h.set (id, during);
            h.play (oneBar, 512);
            h.set (id, after);
        }), plain);
    };

    const auto offForABar = offsetsWithABar ("mod_unit1_onoff", 0.0f, 1.0f);
    const auto awayForABar = offsetsWithABar ("mod_unit1_type", 4.0f, 0.0f);

    ASSERT_GE (offForABar.size(), 160u);
    ASSERT_GE (awayForABar.size(), 160u);

    // The step on the switch back falls on a block boundary and may still read the block before.
    for (size_t i = 0; i < 160; ++i)
    {
        const auto inSecondBar = i >= 16 && i < 32;
        EXPECT_EQ (offForABar[i], inSecondBar ? 0 : steppedLevelAt (i)) << "step " << i;

        if (! inSecondBar && i != 32)
        {
            EXPECT_EQ (awayForABar[i], steppedLevelAt (i)) << "step " << i;
        }
    }
}

TEST (ModulationHarness, SyncedSampleAndHoldHoldsOneValuePerPeriodAcrossATempoChange)
{
    const auto plain = keysAcrossATempoChange ([] (EngineHost& h) { h.set ("mod_unit1_onoff", 0.0f); });
    const auto offsets = offsetsFrom (keysAcrossATempoChange ([] (EngineHost& h)
    {
        h.set ("mod_unit1_type", 4.0f);
        h.set ("mod1_sah_srcwave", 4.0f); // noise
        h.set ("mod1_sah_dstsync", 1.0f);
        h.set ("mod1_sah_dstrate", quarterDivision);
        h.set ("mod1_sah_smth", 0.0f);
    }), plain);

    ASSERT_GE (offsets.size(), 160u);
    std::set<int> heldValues;

    // Four sixteenths per quarter, before and after the tempo drop at bar 4. The step on the
    // quarter line falls on the clock's wrap and may read the value on either side of it.
    for (size_t quarter = 0; quarter < 40; ++quarter)
    {
        const auto held = offsets[quarter * 4 + 1];
        heldValues.insert (held);

        for (size_t i = quarter * 4 + 2; i < quarter * 4 + 4; ++i)
            EXPECT_EQ (offsets[i], held) << "step " << i;
    }

    EXPECT_GE (heldValues.size(), 4u) << "the noise is sampled anew each quarter";
}

TEST (ModulationHarness, MacroFiveTransposesThroughTheEffectRack)
{
    const auto plain = keysWithoutModulation();
    const auto offsets = offsetsFrom (keysWithUnitOneOnThePitch (512, [] (EngineHost& h)
    {
        for (int cell = 1; cell <= 7; ++cell)
            h.set ("hexa_pitch" + juce::String (cell) + "_modsrc1", 0.0f);

        h.set ("fx_tp_modsrc1", 9.0f);
        h.set ("fx_tp_moddep1", 1.0f);
        h.set ("mod_macro5", 1.0f);
    }), plain);

    ASSERT_EQ (offsets.size(), plain.size());

    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ (offsets[i], 12) << "step " << i;
}

TEST (ModulationHarness, EnvelopeTableShapesThePitchEachBarAndComesBackFromTheState)
{
    std::vector<float> ramp (MpeEnvParams::tableSize);

    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / (float) (ramp.size() - 1);

    const auto withEnvelope = [&ramp] (EngineHost& h)
    {
        h.set ("mod_unit1_type", 3.0f);
        h.set ("mod1_mpenv_sync", 1.0f);
        h.set ("mod1_mpenv_srate", 18.0f); // one bar
        h.processor.mpeEnvParams[0].handOverTable (ramp.data(), (int) ramp.size());
    };

    const auto plain = keysWithoutModulation();
    const auto offsets = offsetsFrom (keysWithUnitOneOnThePitch (512, withEnvelope), plain);
    ASSERT_GE (offsets.size(), 128u);

    // The ramp climbs through each bar; the step on the bar line may still read the ramp's top.
    for (size_t bar = 0; bar < 8; ++bar)
    {
        EXPECT_LE (offsets[bar * 16 + 1], 2) << "bar " << bar;
        EXPECT_GE (offsets[bar * 16 + 15], 10) << "bar " << bar;

        for (size_t i = bar * 16 + 2; i < bar * 16 + 16; ++i)
            EXPECT_GE (offsets[i], offsets[i - 1]) << "step " << i;
    }

    // The same table, restored from a saved state instead of handed over.
    juce::MemoryBlock saved;
    {
        EngineHost source;
        withEnvelope (source);
        source.processor.getStateInformation (saved);
    }

    const auto restored = offsetsFrom (keysWithUnitOneOnThePitch (512, [&saved] (EngineHost& h)
    {
        h.processor.setStateInformation (saved.getData(), (int) saved.getSize());

        for (int cell = 1; cell <= 7; ++cell)
        {
            const auto id = "hexa_pitch" + juce::String (cell);
            h.set (id + "_modsrc1", 1.0f);
            h.set (id + "_moddep1", 1.0f);
            h.processor.hexaParams.setParameter ("hexa_pitch_modactivestate" + juce::String (cell), 1.0f, 0);
        }
    }), plain);

    EXPECT_EQ (restored, offsets);
}

TEST (ModulationHarness, DisplayValuesMoveWhilePlayingAndHoldWhenStopped)
{
    EngineHost h;
    h.set ("mod1_lfo_rate", 1.0f); // 20 Hz
    h.processor.modDisplayValues.shown = true; // as while the editor is open
    const auto& display = h.processor.modDisplayValues.values[0];

    // Published every 40 ms (with a nudge below 1e-6 that makes each publication new).
    auto lowest = 1.0f, highest = 0.0f;

    for (int b = 0; b < 40; ++b)
    {
        h.block (512);
        lowest = juce::jmin (lowest, display.load());
        highest = juce::jmax (highest, display.load());
    }

    EXPECT_GT (highest - lowest, 0.3f);

    h.transport().playing = false;
    h.block (512);
    const auto held = display.load();

    for (int b = 0; b < 40; ++b)
    {
        h.block (512);
        EXPECT_NEAR (display.load(), held, 1.0e-6f);
    }
}

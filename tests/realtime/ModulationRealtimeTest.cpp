/*
 * Plays processBlock under a guard, block after block, while the modulation settings change
 * between the runs, and expects the summed allocations and locks to stay at zero. The fixture's
 * play() also acts as the host: it moves the transport on and wraps it at the loop end. The first
 * test walks through the unit kinds, their options, tempo changes, a loop and a restart, and then
 * runs the hand-over timer once to compare the published values with the Values. The second lets
 * another thread replace envelope tables while the blocks play.
 */
#include <gtest/gtest.h>

#include <thread>

#include "RealtimeGuard.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

// Every modulation engine, driven through its host parameters (unit 1, the macros) or its
// records (units 2-4), plays without allocating or locking. A listener sits on every record
// Value, so that a Value set from the audio thread would show up as a lock.
namespace
{
    // A juce::Value announces a change only when it has a listener, so without this one a Value
    // set on the audio thread could go unnoticed.
    struct CountingListener : public juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++changes; }
        int changes = 0;
    };

    struct ModulationRealtimeFixture : public ::testing::Test
    {
        // The largest block any test may play: the host is prepared for it and the audio buffer
        // holds no more.
        static constexpr int preparedBlock = 8192;

        HostHarness host { 48000.0, preparedBlock };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        juce::AudioBuffer<float> audio { 2, preparedBlock };
        size_t allocations = 0, locks = 0;
        CountingListener listener;

        ModulationRealtimeFixture()
        {
            for (int i = 0; i < 4; ++i)
            {
                processor.lfoParams[(size_t) i].phaseValue.addListener (&listener);
                processor.probLfoParams[(size_t) i].displayValue.addListener (&listener);
                processor.stepLfoParams[(size_t) i].currentStepValue.addListener (&listener);
                processor.stepLfoParams[(size_t) i].randomizeTrigger.addListener (&listener);
                processor.stepLfoParams[(size_t) i].randomizeAmount.addListener (&listener);
                processor.mpeEnvParams[(size_t) i].playPosition.addListener (&listener);
                processor.mpeEnvParams[(size_t) i].randomizeTrigger.addListener (&listener);
            }

            host.transport.playing = true;
        }

        void play (int numBlocks, int blockSize)
        {
            juce::MidiBuffer midi;
            midi.ensureSize (65536);

            for (int block = 0; block < numBlocks; ++block)
            {
                // Clearing keeps the room reserved above, so one buffer serves all the blocks of a
                // run.
                midi.clear();
                // The view shares the audio buffer's memory and only shortens it to the block
                // size; it is made before the guard.
                juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, blockSize);

                {
                    RealtimeGuard guard;
                    processor.processBlock (view, midi);
                    allocations += guard.getAllocations();
                    locks += guard.getLocks();
                }

                if (host.transport.playing)
                    host.transport.ppqPosition += blockSize / 48000.0 * host.transport.bpm / 60.0;

                // Taking off the loop's length keeps the overshoot: with a loop from 4 to 8,
                // position 8.01 becomes 4.01.
                if (host.transport.looping && host.transport.ppqPosition >= host.transport.loopEndPpq)
                    host.transport.ppqPosition -= host.transport.loopEndPpq - host.transport.loopStartPpq;
            }
        }

        void set (const juce::String& id, float value)
        {
            const auto index = processor.getParameterTable().indexOf (id);
            ASSERT_GE (index, 0) << id;
            processor.setParameterByIndex (index, value);
        }

        void playAllSizes()
        {
            // Twelve blocks of each size come to 153,984 samples, about 3.2 s of playing per call.
            for (const auto blockSize : { 32, 512, 4096, preparedBlock })
                play (12, blockSize);
        }
    };
}

TEST_F (ModulationRealtimeFixture, EveryEngineAndOptionNeitherAllocatesNorLocks)
{
    // These slots stay routed for the whole test, so every later run plays with modulated pitch
    // and velocity.
    set ("hexa_pitch1_modsrc1", 1.0f);
    set ("hexa_pitch1_moddep1", 1.0f);
    set ("seq_velo_modsrc1", 5.0f);
    set ("seq_velo_moddep1", 0.7f);
    set ("mod_macro1", 0.8f);
    set ("mod_macro5", 1.0f);

    for (int type = 0; type < 5; ++type)
    {
        set ("mod_unit1_type", (float) type);

        // All the sync switches are set together, whichever kind is selected, so the sweep needs
        // no case per kind: five kinds times two settings make ten runs.
        for (const auto sync : { 0.0f, 1.0f })
        {
            set ("mod1_lfo_sync", sync);
            set ("mod1_plfo_sync", sync);
            set ("mod1_mpenv_sync", sync);
            set ("mod1_sah_srcsync", sync);
            set ("mod1_sah_dstsync", sync);
            playAllSizes();
        }
    }

    // Nothing is reset between these groups: sync is still on from the sweep's last pass, and each
    // group adds its options to those before.
    set ("mod_unit1_type", 0.0f);
    set ("mod1_lfo_jit", 0.8f);
    set ("mod1_lfo_smth", 0.6f);
    set ("mod1_lfo_squ", 1.0f);
    set ("mod1_lfo_sat", 1.0f);
    set ("mod1_lfo_inv", 1.0f);
    playAllSizes();

    set ("mod_unit1_type", 1.0f);
    set ("mod1_plfo_raterngonoff", 1.0f);
    set ("mod1_plfo_phrngonoff", 1.0f);
    set ("mod1_plfo_raterngmin", 0.9f);
    playAllSizes();

    set ("mod_unit1_type", 2.0f);
    set ("mod1_slfo_start", 5.0f);
    set ("mod1_slfo_size", 3.0f);
    set ("mod1_slfo_swg", 0.9f);
    set ("mod1_slfo_stepratemode", 1.0f);
    set ("mod1_slfo_spd", 0.0f);
    playAllSizes();

    set ("mod_unit1_type", 4.0f);
    set ("mod1_sah_srcwave", 4.0f);
    set ("mod1_sah_smth", 0.5f);
    set ("mod1_sah_dstrate", 1.0f);
    playAllSizes();

    // Units 2-4 through their records, with every kind and a tempo change on each round.
    for (int type = 0; type < 5; ++type)
    {
        for (int unit = 1; unit < 4; ++unit)
        {
            processor.modUnitParams.on[(size_t) unit] = true;
            // The three units differ in kind within a round, and each passes through all five:
            // round 0 gives kinds 1, 2 and 3, round 4 gives 0, 1 and 2.
            processor.modUnitParams.type[(size_t) unit] = (type + unit) % 5;
        }

        host.transport.bpm = 90.0 + 20.0 * type;
        set ("mod_macro2", 0.2f * (float) type);
        playAllSizes();
    }

    // Loops, then stop and restart.
    host.transport.looping = true;
    // At the last round's 170 bpm, 200 blocks of 512 cover about 6 quarter notes, so the
    // four-quarter loop wraps once.
    host.transport.loopStartPpq = 4.0;
    host.transport.loopEndPpq = 8.0;
    host.transport.ppqPosition = 4.0;
    // The step checks at the end read unit 1, so it must be of this kind in the last runs.
    set ("mod_unit1_type", 2.0f);
    play (200, 512);
    host.transport.looping = false;
    host.transport.playing = false;
    // play() leaves the position alone while stopped; the restart below then jumps back to 0.
    play (10, 512);
    host.transport.playing = true;
    host.transport.ppqPosition = 0.0;
    play (20, 512);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
    EXPECT_EQ (listener.changes, 0) << "no Value changes until the message thread hands them over";

    // The hand-over timer copies what the engines published into the Values.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    // No block plays between the timer and these lines, so both sides can be compared exactly.
    EXPECT_EQ ((double) processor.lfoParams[0].phaseValue.getValue(), (double) processor.lfoParams[0].phaseDisplay.load());
    EXPECT_EQ ((int) processor.stepLfoParams[0].currentStepValue.getValue(), processor.stepLfoParams[0].currentStep.load());
    // Equality alone would not show that a step was ever published.
    EXPECT_NE (processor.stepLfoParams[0].currentStep.load(), -1);
}

TEST_F (ModulationRealtimeFixture, EnvelopeTablesHandedOverWhileAnotherThreadWrites)
{
    set ("mod_unit1_type", 3.0f);
    processor.modUnitParams.on[1] = true;
    // Unit 1 is set through its parameter and unit 2 through its record, so both tables written
    // below belong to units of the same kind.
    processor.modUnitParams.type[1] = 3;

    std::atomic<bool> done { false };
    std::thread writer ([this, &done]
    {
        std::array<float, 1024> table {};
        auto round = 0;

        while (! done.load())
        {
            // Each table is flat, at 0.1, 0.2 and so on to 0.9, then 0. The loop never pauses, so
            // a hand-over can fall at any point of a block.
            table.fill ((float) (++round % 10) / 10.0f);
            processor.mpeEnvParams[0].handOverTable (table.data(), 1024);
            processor.mpeEnvParams[1].handOverTable (table.data(), 1024);
        }
    });

    play (400, 512);
    done = true;
    // The writer uses done and the fixture's processor, so it must end before either goes. Its own
    // locks and allocations are not in the counts, which are kept per thread.
    writer.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}

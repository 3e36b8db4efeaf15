/*
 * Runs the five further sequencer engines through the same driver and compares what they play.
 * States owns one parameter state per engine, and kinds() turns them into factories, so a test can
 * make a new engine on the same state as often as it likes. The tests check that notes do not
 * depend on the block size, that odd stored values still give usable events, and that changes sent
 * through the processor reach the selected snapshot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "SeqEngineDriver.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "engine/sequencers/KovaQuilt2_FurtherEngines.h"
#include "harness/HostHarness.h"

namespace
{
    /** One engine kind on its own state, set up to use its random draws and orders. */
    struct EngineKind
    {
        const char* name;
        // A factory and not an engine, because each run needs one that has not played yet.
        std::function<std::unique_ptr<KovaFurtherSeqEngine>()> make;
        // Applied to the driver's control snapshot, which exists only once a driver has been made.
        std::function<void (SeqCtrlSnapshot&)> controls;
    };

    /** The five states, each set up to use its engine's random draws and orders. */
    struct States
    {
        States()
        {
            acid.buildIds();
            step16.buildIds();
            m5816.buildIds();
            dark.buildIds();
            euclid.buildIds();

            for (int n = 1; n <= 16; ++n)
            {
                const auto step = juce::String (n);
                // Pitches run 0 to 12 and wrap: step 13 gets 0 and step 16 gets 3. With
                // probabilities below 1 the result depends on the random generator as well as on
                // the values.
                acid.setParameterIfOwned ("seq_pitch" + step, (float) (n % 13), 0);
                acid.setParameterIfOwned ("seq_prob" + step, 0.6f, 0);
                acid.setParameterIfOwned ("seq_sld" + step, n % 3 == 0 ? 1.0f : 0.0f, 0);
                step16.setParameterIfOwned ("step16_pitch" + step, (float) (n % 13), 0);
                step16.setParameterIfOwned ("step16_prob" + step, 0.7f, 0);
                m5816.setParameterIfOwned ("m5816_pitch" + step, (float) (n % 13), 0);
                m5816.setParameterIfOwned ("m5816_prob" + step, 0.7f, 0);
                dark.setParameterIfOwned ("darkseq_pitch" + step, (float) n / 16.0f, 0);
            }

            step16.setParameterIfOwned ("step16_stepact9", 6.0f, 0);   // Reverse
            step16.setParameterIfOwned ("step16_stepact12", 4.0f, 0);  // Mute
            m5816.setParameterIfOwned ("m5816_skip6", 1.0f, 0);
            m5816.setParameterIfOwned ("m5816_scount3", 5.0f, 0);      // repeated three times
            dark.setParameterIfOwned ("darkseq_buttonb13", 1.0f, 0);   // one Jump
            euclid.setParameterIfOwned ("euclid_trk2_prelmode", 1.0f, 0);
        }

        // The factories capture this, so neither they nor the engines they make may outlive the
        // States object.
        std::vector<EngineKind> kinds()
        {
            return {
                { "Acid", [this] { return std::make_unique<KovaQuilt2_AcidEngine> (acid); },
                  [] (SeqCtrlSnapshot& c) { c[SeqCtrlGroup::dir].value.store (4.0f); } },
                { "Step16", [this] { return std::make_unique<KovaQuilt2_Step16Engine> (step16); }, [] (SeqCtrlSnapshot&) {} },
                { "M5816", [this] { return std::make_unique<KovaQuilt2_M5816Engine> (m5816); },
                  [] (SeqCtrlSnapshot& c) { c[SeqCtrlGroup::dir].value.store (5.0f); } },
                { "Dark", [this] { return std::make_unique<KovaQuilt2_DarkEngine> (dark); },
                  [] (SeqCtrlSnapshot& c)
                  {
                      c[SeqCtrlGroup::darkDir1].value.store (2.0f);
                      c[SeqCtrlGroup::darkDir2].value.store (1.0f);
                  } },
                { "Euclid", [this]
                  {
                      // A new engine starts from empty patterns: have it build them.
                      for (auto& r : euclid.rebuild)
                          r.store (true);

                      return std::make_unique<KovaQuilt2_EuclidEngine> (euclid);
                  },
                  [] (SeqCtrlSnapshot&) {} },
            };
        }

        AcidParams acid;
        Step16Params step16;
        M5816Params m5816;
        DarkParams dark;
        EuclidParams euclid;
    };

    std::vector<SeqEngineDriver::Played> play (const EngineKind& kind, int blockSize)
    {
        auto engine = kind.make();
        SeqEngineDriver driver { *engine, { 50.0, 120.0, 0, blockSize } };
        kind.controls (driver.ctrl);
        // The same seed for each run makes the random draws repeat; otherwise two runs could
        // differ for reasons that have nothing to do with the block size.
        engine->setRandomSeed (11);
        // 40 steps go round a 16-step pattern twice and half of a third time.
        driver.playSteps (40);
        return driver.notes;
    }

    TEST (FurtherSeqEngines, WithoutSubStepsTheNotesDoNotDependOnTheBlockSize)
    {
        States states;

        for (const auto& kind : states.kinds())
        {
            SCOPED_TRACE (kind.name);
            const auto reference = play (kind, 512);
            // Two empty lists would compare equal, so the reference must hold a fair number of
            // notes before the comparisons mean anything.
            EXPECT_GT (reference.size(), 10u);
            EXPECT_EQ (play (kind, 32), reference);
            EXPECT_EQ (play (kind, 4096), reference);
        }
    }

    TEST (FurtherSeqEngines, AnyStoredValueIsPlayedSafely)
    {
        // The states store whatever they are sent; every id of every state and every control
        // gets the same odd value, and the engines must still answer every call with events
        // that name real notes, starting inside the block.
        const float oddValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(), 1.0e9f, -1.0e9f, 3.0f, -3.0f };

        for (const auto value : oddValues)
        {
            SCOPED_TRACE (value);
            // Made anew for each value, so nothing is left over from the previous one.
            States states;

            for (auto* ids : { &states.acid.getIds(), &states.step16.getIds(), &states.m5816.getIds(),
                               &states.dark.getIds(), &states.euclid.getIds() })
            {
                for (const auto& id : *ids)
                {
                    // Each id is offered to all five states. The ones that do not own it refuse,
                    // so the return values are ignored here.
                    states.acid.setParameterIfOwned (id, value, 0);
                    states.step16.setParameterIfOwned (id, value, 0);
                    states.m5816.setParameterIfOwned (id, value, 0);
                    states.dark.setParameterIfOwned (id, value, 0);
                    states.euclid.setParameterIfOwned (id, value, 0);
                }
            }

            for (const auto& kind : states.kinds())
            {
                SCOPED_TRACE (kind.name);
                auto engine = kind.make();
                SeqEngineDriver driver { *engine, { 50.0, 40.0, 7, 512 } };

                for (auto& group : driver.ctrl.groups)
                {
                    // The controls are written directly instead of through ids, so the modActive
                    // flag has to be set here too. Source 1 with the odd value as depth then sends
                    // that value through the modulation as well.
                    group.value.store (value);
                    group.source[0].store (1);
                    group.depth[0].store (value);
                    group.modActive.store (true);
                }

                // Gives source 1 a non-zero value, so that the odd depths really count.
                driver.setSource (1, 0.7f);
                driver.playSteps (40);

                // A juce::String compares by content; comparing the plain char pointers with a
                // literal would compare addresses.
                const auto name = juce::String (kind.name);

                for (const auto& call : driver.calls)
                {
                    // The Euclid engine's fired step appends a note per sounding track, possibly none.
                    if (name != "Euclid" || ! call.triggerIn)
                    {
                        EXPECT_FALSE (call.events.empty());
                    }

                    for (const auto& e : call.events)
                    {
                        // Rests carry no usable offset, length or velocity, so the limits below
                        // apply to notes alone.
                        if (e.isRest())
                            continue;

                        EXPECT_TRUE (e.sampleOffset >= 0 && e.sampleOffset < 512) << e.sampleOffset;
                        EXPECT_GT (e.lengthSamples, 0);
                        // Written as comparisons that must hold, so a NaN velocity fails too.
                        EXPECT_TRUE (e.velocity > 0.0f && e.velocity <= 1.0f) << e.velocity;

                        // The Step16 and M5816 notes are not limited (the note output masks them).
                        if (name != "Step16" && name != "M5816")
                        {
                            EXPECT_TRUE (e.note >= 0 && e.note <= 127) << e.note;
                        }
                    }
                }
            }
        }
    }

    TEST (FurtherSeqEngines, ChangesThroughTheProcessorReachWhatItsStatesPlay)
    {
        HostHarness host { 48000.0, 512 };
        auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        // The changes land in the snapshot last selected through "snapshot_snap".
        processor.parameterChanged ("snapshot_snap", 2.0f);
        // The first step of each step sequencer gets one change and Euclid's first track a new
        // pitch, so the first note played shows whether it arrived.
        processor.parameterChanged ("seq_pitch1", 7.0f);
        processor.parameterChanged ("step16_pitch1", 5.0f);
        processor.parameterChanged ("m5816_oct1", 1.0f);
        processor.parameterChanged ("darkseq_pitch1", 1.0f);
        processor.parameterChanged ("euclid_trk1_pitch", 70.0f);

        // Starting from 48, Acid plays 48 + 7 = 55, Step16 48 + 5 = 53, M5816 one octave up 60,
        // and Dark's full pitch of 1.0 also 60. Euclid's pitch is the note itself. The engines
        // work on the processor's own states, so the host declared above must outlive them.
        const std::pair<std::unique_ptr<KovaFurtherSeqEngine>, int> cases[] = {
            { std::make_unique<KovaQuilt2_AcidEngine> (processor.acidParams), 55 },
            { std::make_unique<KovaQuilt2_Step16Engine> (processor.step16Params), 53 },
            { std::make_unique<KovaQuilt2_M5816Engine> (processor.m5816Params), 60 },
            { std::make_unique<KovaQuilt2_DarkEngine> (processor.darkParams), 60 },
            { std::make_unique<KovaQuilt2_EuclidEngine> (processor.euclidParams), 70 },
        };

        for (const auto& [engine, note] : cases)
        {
            // Snapshot 2 comes first, while the engine is new and begins at the changed step.
            // Snapshot 0 was not written, so its notes are the defaults whichever step comes next.
            for (const auto snapshot : { 2, 0 })
            {
                SeqEngineDriver driver { *engine };
                driver.snapshot = snapshot;
                driver.playSteps (1);
                ASSERT_FALSE (driver.notes.empty());
                // The expected 70 singles out the Euclid engine, whose first track defaults to 60
                // where the others play 48.
                EXPECT_EQ (driver.notes.front().note, snapshot == 2 ? note : (note == 70 ? 60 : 48)) << note;
            }
        }
    }
} // namespace

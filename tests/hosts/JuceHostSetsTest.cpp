#include <gtest/gtest.h>

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "HostedTwoSnapshots.h"
#include "JuceHostSupport.h"
#include "support/CaseName.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "core/ParameterTable.h"

// The built VST3 in JUCE's own VST3 host, whose parameters queue a value set on one thread for the
// plug-in's controller (its message thread's 60 Hz timer) and for the next block's parameter
// changes, and set a value the plug-in reports back into the plug-in out of those queues. Every
// set the host makes through its own control lands in the plug-in, whatever the plug-in changed
// or reported before it: right after a restore that replaced the value, and while the host's
// audio thread is held up with a set of its own queued behind an older one.
namespace
{
    constexpr const char* velocity = "seq_velo"; // 0..1: its value is its normalised value
    constexpr double tolerance = 1.0e-5;

    class JuceHostSetsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            juce::String error;
            instance = loader.createInstance (HostedFormat::vst3, error);
            ASSERT_NE (instance, nullptr) << error;
            parameter = findParameter (*instance, "SEQ Velo");
            ASSERT_NE (parameter, nullptr);
            instance->setPlayHead (&playHead);
            instance->prepareToPlay (48000.0, blockSize);

            // Past the first restore's window: these restore as a host does later on.
            runMessageLoopUntil ([] { return false; }, 600);
        }

        void TearDown() override
        {
            stopAudioThread();

            if (instance != nullptr)
            {
                instance->releaseResources();
                instance->setPlayHead (nullptr);
            }
        }

        /** The host's audio thread: a block about every 10 ms; held up once for holdMilliseconds
            when asked, as a busy machine does. */
        void startAudioThread()
        {
            audioThread = std::thread ([this]
            {
                juce::AudioBuffer<float> buffer (2, blockSize);

                while (! stopping)
                {
                    if (const auto hold = holdRequested.exchange (0); hold > 0)
                        std::this_thread::sleep_for (std::chrono::milliseconds (hold));

                    processEmptyBlock (*instance, buffer);
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
            });
        }

        void stopAudioThread()
        {
            stopping = true;

            if (audioThread.joinable())
                audioThread.join();
        }

        /** The plug-in's own value of SEQ Velo, as a save finds it. */
        std::optional<double> plugInsVelocity()
        {
            juce::MemoryBlock state;
            instance->getStateInformation (state);
            return HostedStateDocument::readNumber (findPluginChunk (HostedFormat::vst3, state), velocity);
        }

        /** Sets SEQ Velo as the host's control does on its message thread, and saves. */
        juce::MemoryBlock saveHolding (float value)
        {
            parameter->setValueNotifyingHost (value);
            runMessageLoopUntil ([&] { return isNear (plugInsVelocity(), value); }, 2000);
            juce::MemoryBlock state;
            instance->getStateInformation (state);
            return state;
        }

        void restore (const juce::MemoryBlock& state) { instance->setStateInformation (state.getData(), (int) state.getSize()); }

        /** Whether the plug-in and the host's record both hold value, and still do a while later
            (a report that would put another value back comes within that while). */
        bool holdsAtRest (float value)
        {
            const auto holds = [&] { return isNear (plugInsVelocity(), value) && std::abs (parameter->getValue() - value) < tolerance; };
            return runMessageLoopUntil (holds, 3000) && ! runMessageLoopUntil ([&] { return ! holds(); }, 300);
        }

        static bool isNear (std::optional<double> value, double expected)
        {
            return value.has_value() && std::abs (*value - expected) < tolerance;
        }

        static constexpr int blockSize = 512;

        PluginLoader loader;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioProcessorParameter* parameter = nullptr;
        TestPlayHead playHead;
        std::thread audioThread;
        std::atomic<bool> stopping { false };
        std::atomic<int> holdRequested { 0 };
    };

    struct Moment
    {
        int milliseconds;
        const char* name;
    };

    void PrintTo (const Moment& moment, std::ostream* stream) { *stream << moment.name; }

    class JuceHostSetAfterARestoreTest : public JuceHostSetsTest,
                                         public ::testing::WithParamInterface<Moment>
    {
    };
}

// The host has set a, the plug-in holds it, the host restores a state holding b on its message
// thread and reads the values back (its record shows b), and so long after sets a again through
// its own control: a set of the host's, which lands, not an older report coming back.
TEST_P (JuceHostSetAfterARestoreTest, TheHostsSetOfTheValueBeforeTheRestoreLands)
{
    static constexpr float a = 0.25f, b = 0.75f;
    const auto holdingB = saveHolding (b);
    startAudioThread();

    for (int round = 0; round < 5; ++round)
    {
        parameter->setValueNotifyingHost (a);
        ASSERT_TRUE (holdsAtRest (a)) << "round " << round << ": the host's set of a did not hold";

        restore (holdingB);
        ASSERT_NEAR (parameter->getValue(), b, tolerance) << "round " << round << ": the host did not read the restored value back";

        runMessageLoopUntil ([] { return false; }, GetParam().milliseconds);
        parameter->setValueNotifyingHost (a);

        EXPECT_TRUE (holdsAtRest (a)) << "round " << round << ": the host set " << a << " " << GetParam().milliseconds
                                      << " ms after restoring " << b << "; the plug-in holds " << plugInsVelocity().value_or (-1.0)
                                      << ", the host's record " << parameter->getValue();
    }
}

INSTANTIATE_TEST_SUITE_P (Vst3, JuceHostSetAfterARestoreTest,
                          ::testing::Values (Moment { 0, "AtOnce" }, Moment { 5, "After5ms" }, Moment { 20, "After20ms" },
                                             Moment { 50, "After50ms" }),
                          caseName);

// While the transport plays, the plug-in takes the host's sets from the blocks' parameter changes
// alone. The host sets a value, and some 100 ms later a newer one while its audio thread is held
// up, so that the newer waits in the host's queue for the next block: nothing the plug-in reports
// may overwrite it there, and the plug-in ends with the newer value.
TEST_F (JuceHostSetsTest, AHostsNewerSetQueuedBehindAHeldUpBlockLands)
{
    static constexpr float values[] { 0.2f, 0.4f, 0.6f, 0.8f, 0.3f };

    // As after a session opens: the plug-in has restored, and reported, the value.
    restore (saveHolding (0.5f));
    playHead.setPlaying (true);
    startAudioThread();

    for (int round = 0; round + 1 < (int) std::size (values); ++round)
    {
        const auto first = values[round], newer = values[round + 1];
        parameter->setValueNotifyingHost (first);
        runMessageLoopUntil ([] { return false; }, 90);

        holdRequested = 40;
        runMessageLoopUntil ([] { return false; }, 10);
        parameter->setValueNotifyingHost (newer);

        EXPECT_TRUE (holdsAtRest (newer)) << "round " << round << ": the host set " << first << ", then " << newer
                                          << "; the plug-in holds " << plugInsVelocity().value_or (-1.0) << ", the host's record "
                                          << parameter->getValue();
    }
}

//==============================================================================
namespace
{
    /** What the host sets a parameter to, normalised: far from its default (and from what a
        snapshot holds by default), one way for each of two rounds. */
    float valueOfRound (int index, int round)
    {
        const auto& table = ParameterTable::shared();
        const auto range = table.getRange (index);
        const auto isLow = range.convertTo0to1 (table.getDefault (index)) < 0.5f;
        const auto target = round == 0 ? (isLow ? 0.8f : 0.2f) : (isLow ? 0.65f : 0.35f);
        return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (target)));
    }

    /** Each parameter a snapshot tree of the state document holds for snapshot (0..11) that is
        not the value the host set in round, by id, with both. */
    std::vector<std::string> snapshotDisagreements (const juce::XmlElement& document, int snapshot, int round)
    {
        const auto& table = ParameterTable::shared();
        std::vector<std::string> found;

        for (const auto* treeName : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
        {
            const auto* tree = document.getChildByName (treeName);
            const auto* held = tree != nullptr ? tree->getChildByName ("snap" + juce::String (snapshot + 1)) : nullptr;

            if (held == nullptr)
            {
                found.push_back (std::string (treeName) + " holds nothing for snapshot " + std::to_string (snapshot));
                continue;
            }

            for (int i = 0; i < held->getNumAttributes(); ++i)
            {
                const auto index = table.indexOf (held->getAttributeName (i));

                if (index < 0 || table.getId (index) == "snapshot_snap")
                    continue;

                const auto range = table.getRange (index);
                const auto expected = range.convertFrom0to1 (valueOfRound (index, round));
                const auto holds = (float) held->getAttributeValue (i).getDoubleValue();

                if (std::abs (holds - expected) > 1.0e-4f * (range.end - range.start))
                    found.push_back (table.getId (index).toStdString() + ": holds " + std::to_string (holds) + ", set "
                                     + std::to_string (expected));
            }
        }

        return found;
    }
}

// JUCE's host hands the plug-in's output parameter changes on to the controller, which sets them
// into the plug-in while the transport is stopped. The host selects a snapshot, sets every
// parameter, selects the other and sets them all again, running blocks (on its message thread,
// where the changes reach the controller at once) after each set: each snapshot ends holding the
// values set while it was selected, whatever the plug-in had pushed into the parameters and not
// yet told when the host set them.
TEST_F (JuceHostSetsTest, EachSnapshotEndsHoldingWhatTheHostSetWhileItWasSelected)
{
    auto* snapshot = findParameter (*instance, "Snapshot");
    ASSERT_NE (snapshot, nullptr);

    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    restore (replacePluginChunk (HostedFormat::vst3, hostState, TwoSnapshots::make (findPluginChunk (HostedFormat::vst3, hostState))));

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto runBlocksUntil = [&] (auto&& condition)
    {
        return runMessageLoopUntil ([&] { processEmptyBlock (*instance, buffer); return condition(); }, 10000);
    };

    ASSERT_TRUE (runBlocksUntil ([&] { return isNear (plugInsVelocity(), TwoSnapshots::firstVelocity); }));

    const auto& parameters = instance->getParameters();
    const auto numSet = std::min ((int) parameters.size(), ParameterTable::numParameters);
    const auto snapshotIndex = ParameterTable::shared().indexOf ("snapshot_snap");
    const auto velocityIndex = ParameterTable::shared().indexOf (velocity);
    const int snapshotOfRound[] { TwoSnapshots::chosen, TwoSnapshots::first };

    for (int round = 0; round < 2; ++round)
    {
        // Selected; the plug-in pushes the snapshot's values from its own message thread, and they
        // wait for the next block's output changes.
        snapshot->setValueNotifyingHost ((float) snapshotOfRound[round] / 11.0f);
        const auto pushedVelocity = round == 0 ? TwoSnapshots::chosenVelocity : TwoSnapshots::firstVelocity;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return isNear (plugInsVelocity(), pushedVelocity); }, 10000))
            << "the plug-in never pushed snapshot " << snapshotOfRound[round];

        for (int index = 0; index < numSet; ++index)
            if (index != snapshotIndex && parameters[index]->isAutomatable())
                parameters[index]->setValueNotifyingHost (valueOfRound (index, round));

        // What a block tells the host now would reach the plug-in from its controller at once.
        const auto setVelocity = valueOfRound (velocityIndex, round);
        ASSERT_TRUE (runBlocksUntil ([&] { return isNear (plugInsVelocity(), setVelocity); }))
            << "round " << round << ": the host set SEQ Velo to " << setVelocity << "; the plug-in holds "
            << plugInsVelocity().value_or (-1.0);

        for (int block = 0; block < 20; ++block)
        {
            processEmptyBlock (*instance, buffer);
            dispatchPendingMessages();
        }
    }

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    const auto document = HostedStateDocument::read (findPluginChunk (HostedFormat::vst3, state));
    ASSERT_NE (document, nullptr);

    for (int round = 0; round < 2; ++round)
    {
        const auto found = snapshotDisagreements (*document, snapshotOfRound[round], round);
        std::ostringstream lines;

        for (const auto& line : found)
            lines << "\n  " << line;

        EXPECT_TRUE (found.empty()) << "snapshot " << snapshotOfRound[round] << " holds " << found.size()
                                    << " values other than the host set while it was selected:" << lines.str();
    }
}

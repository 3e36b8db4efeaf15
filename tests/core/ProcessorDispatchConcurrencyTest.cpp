#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/WatchedProcessor.h"

#include <atomic>
#include <thread>

// Parameter changes racing each other and the audio thread: run again under ThreadSanitizer.

namespace
{
    struct DispatchFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512, [] { return new WatchedProcessor(); } };
        WatchedProcessor& processor = host.getProcessorAs<WatchedProcessor>();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
    };
}

namespace
{
    /** Lets a second thread select another snapshot at a value the push writes, as host
        automation on the audio thread may do while the message thread pushes. The parameter holds
        the value there, while the push is under way. */
    struct SelectDuringPush
    {
        SelectDuringPush (WatchedProcessor& p, int snapshot) : processor (p), snapshotToSelect (snapshot)
        {
            processor.onValuePushed = [this, watchedIndex = processor.getParameterTable().indexOf ("seq_gate")] (int index)
            {
                if (index != watchedIndex || fired)
                    return;

                fired = true;
                std::thread otherThread ([this] { processor.parameterChanged ("snapshot_snap", (float) snapshotToSelect); });
                otherThread.join();
            };
        }

        ~SelectDuringPush() { processor.onValuePushed = nullptr; }

        WatchedProcessor& processor;
        const int snapshotToSelect;
        bool fired = false;
    };
}

TEST_F (DispatchFixture, SnapshotSelectedDuringAPushKeepsBothSnapshots)
{
    auto& p = processor;
    p.seqCtrlParams.setParameter ("seq_gate", 0.9, 3);
    p.seqCtrlParams.setParameter ("seq_gate", 0.2, 5);
    p.hexaParams.setParameter ("hexa_pitch1", 4.0f, 3);
    p.hexaParams.setParameter ("hexa_pitch1", 9.0f, 5);

    {
        SelectDuringPush selector (p, 5);
        p.setParameterByIndex (indexOf ("snapshot_snap"), 3.0f);
        ASSERT_TRUE (selector.fired);
    }

    EXPECT_EQ (p.getCurrentSnapshot(), 5);
    EXPECT_FLOAT_EQ (p.seqCtrlParams.snapshots[5][SeqCtrlGroup::gate].value.load(), 0.2f);
    EXPECT_FLOAT_EQ (p.hexaParams.snapshots[5].pitch[0].load(), 9.0f);
    EXPECT_FLOAT_EQ (p.seqCtrlParams.snapshots[3][SeqCtrlGroup::gate].value.load(), 0.9f);
    EXPECT_FLOAT_EQ (p.hexaParams.snapshots[3].pitch[0].load(), 4.0f);

    // The selection from the other thread is pushed by the message thread afterwards.
    p.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("seq_gate")), 0.2f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("hexa_pitch1")), 9.0f);
    EXPECT_FLOAT_EQ (p.seqCtrlParams.snapshots[5][SeqCtrlGroup::gate].value.load(), 0.2f);
}

TEST_F (DispatchFixture, AutomationOffTheMessageThreadIsHandedOver)
{
    // A VST3 or LV2 host automates on its audio thread: the snapshot push must wait for the
    // message thread.
    processor.seqCtrlParams.setParameter ("seq_gate", 0.7, 5);

    std::thread audioThread ([this] { processor.getParameters()[indexOf ("snapshot_snap")]->setValueNotifyingHost (5.0f / 11.0f); });
    audioThread.join();

    EXPECT_EQ (processor.getCurrentSnapshot(), 5);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (indexOf ("seq_gate")), 0.5f);

    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (indexOf ("seq_gate")), 0.7f);
}

TEST_F (DispatchFixture, ConcurrentAutomationWhileRendering)
{
    std::atomic<bool> done { false };
    host.transport.playing = true;

    std::thread automation ([this, &done]
    {
        juce::Random random (7);
        auto& parameters = processor.getParameters();

        for (int round = 0; round < 3000 && ! done; ++round)
            parameters[random.nextInt (ParameterTable::numParameters)]->setValueNotifyingHost (random.nextFloat());
    });

    for (int block = 0; block < 400; ++block)
        host.processBlock (256);

    done = true;
    automation.join();
    SUCCEED();
}

TEST_F (DispatchFixture, ChangesOffTheMessageThreadHandOverThePushAndThePresetMark)
{
    constexpr auto presetMark = Kovastrata2_freeAudioProcessor::presetModifiedTimer;
    auto& p = processor;
    p.seqCtrlParams.setParameter ("seq_gate", 0.7, 5);
    p.juce::MultiTimer::stopTimer (presetMark);

    std::thread audioThread ([&p] { p.parameterChanged ("snapshot_snap", 5.0f); });
    audioThread.join();

    EXPECT_FALSE (p.juce::MultiTimer::isTimerRunning (presetMark));
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("seq_gate")), 0.5f);

    p.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (presetMark));
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("seq_gate")), 0.7f);

    // On the message thread, any change marks the preset at once, even one nobody owns.
    p.juce::MultiTimer::stopTimer (presetMark);
    p.parameterChanged ("no_such_parameter", 1.0f);
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (presetMark));
}

TEST_F (DispatchFixture, SnapshotAutomationRacingTheHandOverKeepsEverySnapshot)
{
    // Each snapshot's gate tells it apart. Automation keeps selecting snapshots while the
    // message thread keeps pushing: no push may write its snapshot's gate into another one.
    const auto gateOf = [] (int snapshot) { return 0.05f + 0.075f * (float) snapshot; };

    for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        processor.seqCtrlParams.setParameter ("seq_gate", gateOf (s), s);

    std::atomic<bool> done { false };
    std::thread automation ([this, &done]
    {
        auto* snapshot = processor.getParameters()[indexOf ("snapshot_snap")];

        for (int round = 1; round <= 3000; ++round)
            snapshot->setValueNotifyingHost ((float) (round % SeqCtrlParams::numSnapshots) / (float) (SeqCtrlParams::numSnapshots - 1));

        done = true;
    });

    while (! done)
        processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);

    automation.join();
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);

    for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[(size_t) s][SeqCtrlGroup::gate].value.load(), gateOf (s)) << s;

    EXPECT_FLOAT_EQ (processor.getParameterByIndex (indexOf ("seq_gate")), gateOf (processor.getCurrentSnapshot()));
}

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "midifx/MidiFxUnitType.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <memory>
#include <thread>

// A Linux host builds the plug-in on a thread of its own and is still setting it up when the
// plug-in's message thread runs its first timers: nothing may call back into the host then.
TEST (ProcessorConstruction, OffTheMessageThreadLeavesNoPushForTheTimers)
{
    struct ParameterChanges : public juce::AudioProcessorListener
    {
        int count = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    std::unique_ptr<juce::AudioProcessor> processor;
    std::atomic<bool> built { false };
    std::thread hostThread ([&] { processor.reset (new Kovastrata2_freeAudioProcessor()); built = true; });

    // The processor takes the message manager's lock while it is built: keep the loop running.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return built.load(); }, 10000));
    hostThread.join();

    ParameterChanges changes;
    processor->addListener (&changes);
    dynamic_cast<Kovastrata2_freeAudioProcessor&> (*processor).timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    processor->removeListener (&changes);

    EXPECT_EQ (changes.count, 0);
}

// A host restores the state on a thread of its own: the preset name and the rack order take at
// once, and the Values the editor reads follow them only on the message thread.
TEST (ProcessorRestore, OffTheMessageThreadLeavesTheEditorsValuesToTheMessageThread)
{
    using Processor = Kovastrata2_freeAudioProcessor;
    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Processor>();
    auto& rack = processor.getEngine().getRack();

    const auto setRackOrder = [&] (const char* order)
    {
        processor.getMidiFxTree().setProperty ("midifx_order", order, nullptr);
        processor.timerCallback (Processor::rackOrderTimer);
    };

    processor.setPresetName ("Scale First");
    setRackOrder ("MIDIFX:41 20 10");
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    processor.setPresetName ("Octave First");
    setRackOrder ("MIDIFX:10 20 41");
    host.processBlock (256);
    ASSERT_NE (rack.getActiveOrder().types[0], (int) MidiFxUnitType::Scale);
    dispatchPendingMessages();

    std::thread hostThread ([&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
    hostThread.join();

    EXPECT_EQ (processor.getPresetName(), "Scale First");
    host.processBlock (256);
    EXPECT_EQ (rack.getActiveOrder().types[0], (int) MidiFxUnitType::Scale) << "the rack plays the order at once";

    EXPECT_EQ (processor.getPresetNameValue().toString(), "Octave First") << "nothing set off the message thread";
    EXPECT_EQ (processor.getRackOrderValue().toString(), "MIDIFX:10 20 41");

    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor.getPresetNameValue().toString() == "Scale First"
                                                    && processor.getRackOrderValue().toString() == "MIDIFX:41 20 10"; }));
}

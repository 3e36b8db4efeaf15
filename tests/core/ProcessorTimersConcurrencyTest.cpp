#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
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

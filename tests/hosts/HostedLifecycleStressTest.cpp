#include <gtest/gtest.h>

#include "JuceHostSupport.h"

/** A host that builds and deletes the plug-in on its own thread, as Linux VST3 and LV2 hosts do,
    while the plug-in's message thread runs the processor's timers: every instance lives a few
    blocks and a parameter change. Formats alternate, so that both plug-in libraries and their
    message threads are alive at once. A fault here shows as a crash or a hang (the test timeout),
    not as a failed expectation. */
TEST (HostedLifecycleStressTest, InstancesBuiltAndDeletedOnTheHostThreadWhileTimersRun)
{
    static constexpr int cyclesPerFormat = 60;
    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    PluginLoader loader;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int cycle = 0; cycle < 2 * cyclesPerFormat; ++cycle)
    {
        const auto format = cycle % 2 == 0 ? HostedFormat::vst3 : HostedFormat::lv2;
        SCOPED_TRACE (juce::String (format == HostedFormat::vst3 ? "VST3" : "LV2") + " cycle " + juce::String (cycle));

        juce::String error;
        auto instance = loader.createInstance (format, error);
        ASSERT_NE (instance, nullptr) << error;

        auto* clock = findParameter (*instance, "SEQ Clock");
        ASSERT_NE (clock, nullptr);

        TestPlayHead playHead;
        playHead.setPlaying (true);
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (sampleRate, blockSize);

        processEmptyBlock (*instance, buffer);
        playHead.advance (blockSize, sampleRate);
        clock->setValueNotifyingHost ((float) (cycle % 10) / 9.0f);
        processEmptyBlock (*instance, buffer);

        instance->releaseResources();
        instance->setPlayHead (nullptr);
        instance.reset();
    }
}

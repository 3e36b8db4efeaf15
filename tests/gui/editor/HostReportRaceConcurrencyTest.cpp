#include "PresetEditorFixture.h"

#include <atomic>
#include <mutex>
#include <thread>

// With the editor open, a host restores on its preset browser's thread, selects snapshots and
// loads presets on the message thread, automates a parameter on its audio thread, and now and
// then sets that parameter again from inside its answer to the plug-in's report of it: all at
// once, free-running (run again under ThreadSanitizer). Once the automation has had the last
// word, the parameter, what the engine plays and the host's record all hold its value.
namespace
{
    /** The host's answers to the processor's reports: its record of one parameter, and a set of
        its own from inside every seventh answer to a report of it. */
    class AnsweringHost final : public juce::AudioProcessorListener
    {
    public:
        AnsweringHost (juce::AudioProcessor& p, juce::RangedAudioParameter& watched)
            : processor (p), parameter (watched), index (watched.getParameterIndex())
        {
            processor.addListener (this);
        }

        ~AnsweringHost() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int changedIndex, float value) override
        {
            if (changedIndex != index)
                return;

            record (value);

            if (std::this_thread::get_id() != automationThread.load() && ++answers % 7 == 0)
                setAsHost (0.1f + 0.1f * (float) (answers % 5));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** The host's own set, as its wrapper makes it, recorded once made. */
        void setAsHost (float value)
        {
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
            record (parameter.convertTo0to1 (value));
        }

        float getRecord() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return recorded;
        }

        std::atomic<std::thread::id> automationThread;

    private:
        void record (float normalised)
        {
            const std::lock_guard<std::mutex> hold (lock);
            recorded = normalised;
        }

        juce::AudioProcessor& processor;
        juce::RangedAudioParameter& parameter;
        const int index;
        std::atomic<int> answers { 0 };
        mutable std::mutex lock;
        float recorded = -1.0f;
    };

    using HostReportStorm = PresetEditorFixture;
}

TEST_F (HostReportStorm, TheHostsValueWinsOverRestoresPushesAndPresetLoadsReportingIt)
{
    auto& velocity = *state.getParameter ("seq_velo");
    processor.timerCallback (Kovastrata2_freeAudioProcessor::initialLoadTimer);

    juce::MemoryBlock chunks[2];
    juce::File presets[2];

    for (int i = 0; i < 2; ++i)
    {
        setParam ("seq_velo", 0.2f + 0.1f * (float) i);
        processor.getStateInformation (chunks[i]);
        presets[i] = writePreset ("Storm" + juce::String (i) + ".zip", "Storm");
    }

    AnsweringHost daw (processor, velocity);
    std::atomic<bool> changesDone { false };

    std::thread automation ([&]
    {
        daw.automationThread = std::this_thread::get_id();
        juce::Random random (3);

        // Until the other threads are done, then some more: the last word is the automation's.
        for (int tail = 200; tail > 0; tail -= changesDone ? 1 : 0)
            daw.setAsHost (0.5f + 0.5f * random.nextFloat());
    });

    std::thread browser ([&]
    {
        for (int i = 0; i < 60; ++i)
            processor.setStateInformation (chunks[i % 2].getData(), (int) chunks[i % 2].getSize());
    });

    for (int i = 0; i < 120; ++i)
    {
        if (i % 4 == 3)
            editor.loadPresetFile (presets[(i / 4) % 2]);
        else
            setParam ("snapshot_snap", (float) (i % 3));

        dispatchPendingMessages();
    }

    browser.join();
    changesDone = true;
    automation.join();

    // What the restores handed to the message thread, then a last look at the values.
    dispatchPendingMessages();
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);

    const auto value = processor.getParameterByIndex (velocity.getParameterIndex());
    const auto recorded = processor.seqCtrlParams.snapshots[(size_t) processor.getCurrentSnapshot()][SeqCtrlGroup::velo].value.load();
    EXPECT_FLOAT_EQ (recorded, value) << "what the engine plays";
    EXPECT_FLOAT_EQ (daw.getRecord(), velocity.convertTo0to1 (value)) << "the host's record";
}

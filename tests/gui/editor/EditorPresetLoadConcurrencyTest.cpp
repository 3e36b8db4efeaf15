#include "PresetEditorFixture.h"

#include "support/HostAnswerLock.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    using EditorPresetLoad = PresetEditorFixture;
}

TEST_F (EditorPresetLoad, APresetLoadReportsItsValuesOnceASaveMayRun)
{
    // A host that takes, in its answer to a value the plug-in reports, a lock its autosave thread
    // holds while it saves: the load reports only once it has let go of the lock saves wait for.
    struct Host final : public juce::AudioProcessorListener
    {
        explicit Host (HostAnswerLock& lockToTake) : lock (lockToTake) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { lock.answer(); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        HostAnswerLock& lock;
    };

    setParam ("seq_velo", 0.2f);
    const auto file = writePreset ("Slow.zip", "Slow");
    setParam ("seq_velo", 0.7f);

    HostAnswerLock hostLock;
    Host answers (hostLock);
    processor.addListener (&answers);
    hostLock.arm();

    juce::MemoryBlock autosaved;
    std::atomic<bool> answerCame { false };
    std::thread autosave ([&] { answerCame = hostLock.saveWhileAnswering ([&] { processor.getStateInformation (autosaved); }); });

    EXPECT_TRUE (editor.loadPresetFile (file));
    autosave.join();
    processor.removeListener (&answers);

    EXPECT_TRUE (answerCame.load()) << "the load reported no value";
    EXPECT_EQ (hostLock.getTimeouts(), 0) << "the load reported a value holding a lock that the autosave waits for";
    EXPECT_FLOAT_EQ (param ("seq_velo"), 0.2f);

    // The autosave holds the state before the load or after it.
    const auto saved = juce::AudioProcessor::getXmlFromBinary (autosaved.getData(), (int) autosaved.getSize());
    ASSERT_NE (saved, nullptr);
    const auto velocity = saved->getDoubleAttribute ("seq_velo");
    EXPECT_TRUE (std::abs (velocity - 0.2) < 1.0e-6 || std::abs (velocity - 0.7) < 1.0e-6) << velocity;
}

/*
 * Runs the envelope editor's edits against two busy threads that share the processor and its first
 * envelope record. All three loops overlap until the main loop has made its 200 passes and sets
 * the stop flag. The table is checked only after both threads are joined, when nothing else writes
 * it.
 */
#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/modulation/KovaMPE_EnvPointsControlField.h"
#include "harness/HostHarness.h"
#include "modulation/MpeEnvParams.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <cmath>
#include <thread>

// The envelope editor edits, stores and hands over tables on the message thread while a host
// thread saves and restores the state and the audio thread plays the envelope.
TEST (EnvelopeEditorThreads, EditsStoresAndRestoresRaceSafely)
{
    HostHarness host { 48000.0, 256 };
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    auto& state = processor.getValueTreeState();

    // Unit 1 is switched on with type 3, the MPE envelope, before the state is saved, so that each
    // restore keeps it that way.
    for (const auto& [id, value] : { std::pair<const char*, float> { "mod_unit1_type", 3.0f }, { "mod_unit1_onoff", 1.0f } })
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    auto& record = processor.mpeEnvParams[0];
    KovaMPE_EnvPointsControlField field (&record);
    field.setSize (492, 137);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    std::atomic<bool> done { false };
    std::atomic<int> audioBlocks { 0 }, restores { 0 };

    std::thread audio ([&]
    {
        while (! done)
        {
            host.processBlock (256);
            ++audioBlocks;
        }
    });

    std::thread hostThread ([&]
    {
        while (! done)
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            ++restores;
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        if (i % 3 == 0)
            field.randomizePoints();
        else
            field.shiftPoints (i % 2 == 0);

        field.timerCallback (0); // sample and hand over
        field.writePointsToTree();

        // After a restore the field drops its edits until it reloads, so regular reloads keep
        // later edits reaching the record.
        if (i % 10 == 0)
            field.reloadFromRecord();

        runMessageLoopUntil ([] { return false; }, 1);
    }

    done = true;
    audio.join();
    hostThread.join();

    // A thread that never completed a pass would have raced with nothing.
    EXPECT_GT (audioBlocks.load(), 0);
    EXPECT_GT (restores.load(), 0);

    for (const auto v : record.getSavedTable())
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
}

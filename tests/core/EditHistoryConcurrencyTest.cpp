#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <thread>

// Undo and Redo on the message thread while a host restores states and automates on threads of
// its own: they wait for no host call and hold up none, and at rest every value that lives in a
// snapshot shows what the selected snapshot stores.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;
}

TEST (EditHistoryConcurrency, UndoAndRedoWhileTheHostRestoresAndAutomatesLeaveTheParametersWithTheSelectedSnapshot)
{
    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Processor>();
    auto& undoManager = processor.getUndoManager();
    processor.timerCallback (Processor::initialLoadTimer);

    const auto indexOf = [&processor] (const char* id) { return processor.getParameterTable().indexOf (id); };
    const auto tick = [&processor] { processor.timerCallback (Processor::handOverTimer); };

    for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        processor.seqCtrlParams.setParameter ("seq_gate", 0.05 + 0.07 * s, s);

    juce::MemoryBlock states[2];

    for (int i = 0; i < 2; ++i)
    {
        processor.setParameterByIndex (indexOf ("snapshot_snap"), (float) (3 + 5 * i));
        processor.getStateInformation (states[i]);
    }

    std::atomic<bool> done { false };
    std::thread hostThread ([&]
    {
        juce::Random random (5);

        for (int round = 0; round < 60; ++round)
        {
            const auto& state = states[round % 2];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            processor.getParameters()[indexOf ("seq_gate")]->setValue (random.nextFloat());
        }

        done = true;
    });

    for (int round = 0; ! done; ++round)
    {
        undoManager.beginNewTransaction();
        processor.setParameterByIndex (indexOf ("snapshot_snap"), (float) (round % SeqCtrlParams::numSnapshots));
        tick();
        processor.undo();
        processor.redo();
        dispatchPendingMessages();
    }

    hostThread.join();

    for (int i = 0; i < 3; ++i)
        tick();

    const auto route = processor.getParameterRoute (indexOf ("seq_gate"));
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (indexOf ("seq_gate")), (float) route.owner->load (route.position, processor.getCurrentSnapshot()));
}

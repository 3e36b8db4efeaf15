#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

// The undo history keeps every snapshot: a step taken back or made again brings back the
// selection and the snapshots as they were, and the values that live in no snapshot with them.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    struct SnapshotHistoryFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        Processor& processor = host.getProcessorAs<Processor>();
        juce::UndoManager& undoManager = *processor.getValueTreeState().undoManager;

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        float get (const juce::String& id) const { return processor.getParameterByIndex (indexOf (id)); }

        float stored (const juce::String& id, int snapshot) const
        {
            const auto route = processor.getParameterRoute (indexOf (id));
            return (float) route.owner->load (route.position, snapshot);
        }

        /** A step of its own, as a control's gesture begins one, recorded by a tick. */
        void step (const juce::String& id, float value)
        {
            undoManager.beginNewTransaction();
            processor.setParameterByIndex (indexOf (id), value);
            tick();
        }

        void tick() { processor.timerCallback (Processor::handOverTimer); }

        void SetUp() override
        {
            processor.seqCtrlParams.setParameter ("seq_gate", 0.2, 1);
            processor.seqCtrlParams.setParameter ("seq_gate", 0.8, 5);
            tick();
            undoManager.clearUndoHistory();
        }
    };
}

TEST_F (SnapshotHistoryFixture, ACopyIsAStepOfItsOwn)
{
    step ("seq_velo", 0.9f);
    processor.copySnapshotData (1, 5);

    processor.undo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.8f);
    EXPECT_FLOAT_EQ (get ("seq_velo"), 0.9f);

    processor.redo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.2f);
}

TEST_F (SnapshotHistoryFixture, AStepOfASelectionAndAValueInNoSnapshotTakesBothBack)
{
    step ("snapshot_snap", 5.0f);
    undoManager.beginNewTransaction();
    processor.setParameterByIndex (indexOf ("mod1_lfo_rate"), 0.9f);
    processor.setParameterByIndex (indexOf ("snapshot_snap"), 1.0f);
    tick();

    processor.undo();
    EXPECT_EQ (processor.getCurrentSnapshot(), 5);
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.8f);
    EXPECT_NE (get ("mod1_lfo_rate"), 0.9f);

    processor.redo();
    EXPECT_EQ (processor.getCurrentSnapshot(), 1);
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.2f);
    EXPECT_FLOAT_EQ (get ("mod1_lfo_rate"), 0.9f);
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.8f);
}

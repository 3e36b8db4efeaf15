// A key chosen in the map window reaches the MIDI input routing at once, without rebuilding the
// processor, and a stored value outside the MIDI range means that the range has no key.

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

namespace
{
    struct MidiMapChoiceFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        // The settings file outlives the processor: leave the defaults behind for later tests.
        ~MidiMapChoiceFixture() override
        {
            choose ("midimap_tp", 60);
            choose ("midimap_snap", 36);
            choose ("midimap_trig", 48);
        }

        void set (const char* id, float value) { processor.setParameterByIndex (processor.getParameterTable().indexOf (id), value); }
        void choose (const char* property, int value) { processor.midiMapStateTree.setProperty (property, value, nullptr); }

        int countNoteOns()
        {
            int count = 0;

            for (const auto& e : host.getCaptured())
                count += e.message.isNoteOn() ? 1 : 0;

            return count;
        }

        /** Plays half a bar after pressing the key at the present position. */
        int noteOnsAfterPressing (int key)
        {
            host.clearCaptured();
            host.addInput (host.getTimelinePosition(), juce::MidiMessage::noteOn (1, key, (juce::uint8) 100));
            host.run (host.samplesFor (2.0), 512);
            return countNoteOns();
        }
    };
}

TEST_F (MidiMapChoiceFixture, ANewlyChosenTriggerKeyStartsTheSequencer)
{
    set ("miditrig_onoff", 1.0f);
    set ("miditrig_mode", 0.0f);
    choose ("midimap_trig", 50);

    EXPECT_EQ (noteOnsAfterPressing (48), 0) << "the old key no longer starts it";
    EXPECT_GT (noteOnsAfterPressing (50), 0);
}

TEST_F (MidiMapChoiceFixture, StoredValuesOutsideTheMidiRangeMeanNoKey)
{
    for (const auto stored : { -1, 128, 129 })
    {
        choose ("midimap_tp", stored);
        choose ("midimap_snap", stored);
        choose ("midimap_trig", stored);
        EXPECT_EQ (processor.transpData.baseNote.load(), 129) << stored;
        EXPECT_EQ (processor.chainerParams.snapshotKeyBase.load(), 129) << stored;
        EXPECT_EQ (processor.midiTrigger.triggerNote.load(), 129) << stored;
    }

    choose ("midimap_tp", 0);
    choose ("midimap_snap", 120);
    EXPECT_EQ (processor.transpData.baseNote.load(), 0);
    EXPECT_EQ (processor.chainerParams.snapshotKeyBase.load(), 120);
}

TEST_F (MidiMapChoiceFixture, ATransposeBaseOfMinusOneMakesNoTransposeKeys)
{
    set ("fx_tp_midictrl", 1.0f);
    choose ("midimap_tp", -1);
    host.transport.playing = false;
    host.addInput (host.getTimelinePosition(), juce::MidiMessage::noteOn (1, 10, (juce::uint8) 100));
    host.processBlock (512);
    EXPECT_EQ (processor.getBlockMidiMapEvents().size(), 0);
}

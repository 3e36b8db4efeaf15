// A state chunk written by version 1.0.24 of the plug-in, checked in as it was saved: restoring it
// gives back the values it was saved with and plays the notes it played then. The round-trip
// tests compare a state with itself and pass whatever the stored format becomes; these fail when
// a change of the format loses or moves what an existing project holds. A new format gets a
// fixture of its own: this one stays, to show that old projects still load.

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/KeyScript.h"
#include "harness/MidiCapture.h"

#include <map>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    const juce::File fixtures { KOVA_TEST_FIXTURES };
    const auto chunkFile = fixtures.getChildFile ("state-1.0.24.chunk");
    const auto notesFile = fixtures.getChildFile ("state-1.0.24-notes.txt");

    using Values = std::map<juce::String, float>;

    /** What the fixture moved from the defaults outside the snapshots, in the parameters' own
        units. Snapshot 1 was selected when it was saved. */
    const Values globalValues {
        { "seq_clock", 6.0f }, { "seq_clktype", 1.0f }, { "seq_midich", 5.0f }, { "snapshot_snap", 1.0f },
        { "snapshot_snapmidi", 1.0f }, { "snapshot_chainer_onoff", 1.0f }, { "snapshot_chainer_size", 1.0f },
        { "snapshot_chainer_stepinc", 1.0f }, { "snapshot_chainer_step1", 3.0f }, { "snapshot_chainer_step2", 1.0f },
        { "miditrig_onoff", 1.0f }, { "miditrig_mode", 1.0f },
        { "fx_oct", -1.0f }, { "fx_tp_midictrl", 1.0f }, { "fx_tp", 3.0f }, { "fx_scale_root", 2.0f },
        { "fx_scale_rootshft", 1.0f },
        { "mod_unit1_type", 2.0f }, { "mod1_lfo_rate", 0.25f }, { "mod1_slfo_w3", 5.0f }, { "mod1_mpenv_srate", 7.0f },
        { "mod_macro2", 0.75f }, { "mod_macro6", 1.0f }, { "record_leng", 32.0f },
    };

    /** What each snapshot moved from its defaults; the other eight are at their defaults. */
    const std::map<int, Values> snapshotValues {
        { 0, { { "seq_gate", 0.25f }, { "seq_velo", 0.75f }, { "seq_pshift", -5.0f },
               { "hexa_pitch1", 0.0f }, { "hexa_pitch2", 2.0f }, { "hexa_pitch3", 4.0f }, { "hexa_pitch4", 5.0f },
               { "hexa_pitch5", 7.0f }, { "hexa_pitch6", 9.0f }, { "hexa_pitch7", 11.0f } } },
        { 1, { { "seq_size", 11.0f }, { "seq_acc", 0.75f }, { "hexa_accprob", 1.0f },
               { "hexa_pitch1", 12.0f }, { "hexa_pitch2", 10.0f }, { "hexa_pitch3", 8.0f }, { "hexa_pitch4", 7.0f },
               { "hexa_pitch5", 5.0f }, { "hexa_pitch6", 3.0f }, { "hexa_pitch7", 1.0f } } },
        { 3, { { "seq_shuffle", 0.75f }, { "seq_clkmul_modsrc1", 4.0f }, { "seq_clkmul_moddep1", 0.375f },
               { "darkseq_oct1", 2.0f }, { "seqctrl_velo_globalstep", 1.0f }, { "hexa_pitch4", 3.0f },
               { "hexa_pitch2_modsrc2", 7.0f }, { "hexa_pitch2_moddep2", -0.5f } } },
    };

    constexpr const char* rackOrder = "MIDIFX:40 20 10";
    constexpr const char* scaleMap = "SCALE:0 0 2 2 4 5 5 7 7 9 9 11";
    constexpr const char* presetName = "Fixture Lead";

    /** The envelope table of unit 1: a ramp from 0 to 1. */
    float envelopeAt (int index) { return (float) index / (float) (MpeEnvParams::tableSize - 1); }

    juce::MemoryBlock loadChunk()
    {
        juce::MemoryBlock chunk;
        chunkFile.loadFileAsData (chunk);
        return chunk;
    }

    /** Selects a snapshot the way a host does and lets the message thread push it. */
    void selectSnapshot (Processor& processor, int snapshot)
    {
        processor.setParameterByIndex (processor.getParameterTable().indexOf ("snapshot_snap"), (float) snapshot);
        processor.timerCallback (Processor::handOverTimer);
    }

    ::testing::AssertionResult parametersShow (Processor& processor, int snapshot)
    {
        const auto& table = processor.getParameterTable();
        auto values = globalValues;
        values["snapshot_snap"] = (float) snapshot;

        if (const auto own = snapshotValues.find (snapshot); own != snapshotValues.end())
            for (const auto& [id, value] : own->second)
                values[id] = value;

        auto result = ::testing::AssertionSuccess();
        auto failures = 0;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto id = table.getId (i);
            const auto listed = values.find (id);
            const auto expected = listed != values.end() ? listed->second : table.getDefault (i);
            const auto actual = processor.getParameterByIndex (i);

            if (actual != expected)
            {
                if (failures++ == 0)
                    result = ::testing::AssertionFailure() << "snapshot " << snapshot << ":";

                result << " " << id << " is " << actual << ", not " << expected << ";";
            }
        }

        return result;
    }

    /** Two bars at 120 BPM in blocks of 256 samples with the key script, then a stopped tail;
        one line per note: sample, on or off, channel, key, velocity. */
    juce::StringArray playNotes (HostHarness& host)
    {
        playKeyScript (host);
        host.transport.bpm = 120.0;
        host.transport.playing = true;
        host.transport.ppqPosition = 0.0;
        host.runBars (2.0, 256);
        host.transport.playing = false;
        host.run (2048, 256);

        juce::StringArray lines;

        for (const auto& e : MidiCapture::notesOnly (host.getCaptured()))
            lines.add (juce::String (e.sample) + (e.message.isNoteOn() ? " on " : " off ")
                       + juce::String (e.message.getChannel()) + " " + juce::String (e.message.getNoteNumber())
                       + " " + juce::String (e.message.isNoteOn() ? (int) e.message.getVelocity() : 0));

        return lines;
    }

    struct SavedStateFixture : public ::testing::Test
    {
        const juce::MemoryBlock chunk = loadChunk();
        HostHarness host { 48000.0, 256 };
        Processor& processor = host.getProcessorAs<Processor>();

        void SetUp() override
        {
            ASSERT_GT (chunk.getSize(), 8u) << chunkFile.getFullPathName();
            host.restoreState (chunk);
        }
    };
}

TEST_F (SavedStateFixture, RestoresEveryParameterOfTheSelectedSnapshot)
{
    EXPECT_EQ (processor.getCurrentSnapshot(), 1);
    EXPECT_TRUE (parametersShow (processor, 1));
}

TEST_F (SavedStateFixture, RestoresTheOtherSnapshots)
{
    for (const auto snapshot : { 0, 3, 2, 11 })
    {
        selectSnapshot (processor, snapshot);
        EXPECT_TRUE (parametersShow (processor, snapshot));
    }
}

TEST_F (SavedStateFixture, RestoresRackScaleViewPresetAndEnvelope)
{
    EXPECT_EQ (processor.getRackOrderValue().toString(), rackOrder);
    EXPECT_EQ (processor.scaleData.getScaleText(), scaleMap);
    EXPECT_EQ (processor.getPresetName(), presetName);

    const auto& midifx = processor.getMidiFxTree();
    EXPECT_EQ (midifx["midifx_order"].toString(), rackOrder);
    EXPECT_DOUBLE_EQ ((double) midifx["viewposfactorx"], 0.25);
    EXPECT_EQ (midifx["midifx_scalelabel"].toString(), "Dorian");
    EXPECT_EQ ((int) processor.getUiStateTree()["bottompanel"], 0);

    auto& envelope = processor.mpeEnvParams[0];
    ASSERT_EQ (envelope.pointsTree.getNumChildren(), 1);
    EXPECT_DOUBLE_EQ ((double) envelope.pointsTree.getChild (0)["xfactor"], 0.5);
    EXPECT_DOUBLE_EQ ((double) envelope.pointsTree.getChild (0)["yfactor"], 0.75);

    const auto table = envelope.getSavedTable();
    ASSERT_EQ (table.size(), MpeEnvParams::tableSize);

    for (int index = 0; index < table.size(); ++index)
        ASSERT_FLOAT_EQ (table[index], envelopeAt (index)) << index;
}

TEST_F (SavedStateFixture, ThisVersionSavesItUnchanged)
{
    EXPECT_EQ (host.saveState(), chunk);
}

// The state of a new instance, as the release before this one saved it: what a project that kept
// every default holds. Made again only when the format changes on purpose.
TEST (SavedStateDefaults, ANewInstanceSavesTheBytesItAlwaysSaved)
{
    juce::MemoryBlock expected;
    ASSERT_TRUE (fixtures.getChildFile ("state-default.chunk").loadFileAsData (expected));

    HostHarness host { 48000.0, 256 };
    EXPECT_EQ (host.saveState(), expected);
}

TEST_F (SavedStateFixture, PlaysTheNotesItPlayedWhenSaved)
{
    const auto expected = juce::StringArray::fromLines (notesFile.loadFileAsString().trim());
    ASSERT_GT (expected.size(), 20) << notesFile.getFullPathName();
    EXPECT_EQ (playNotes (host).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/KeyScript.h"
#include "harness/MidiCapture.h"

namespace
{
    void set (Kovastrata2_freeAudioProcessor& p, const char* id, float value)
    {
        p.setParameterByIndex (p.getParameterTable().indexOf (id), value);
    }

    std::vector<std::tuple<juce::int64, int, int, bool>> playTwoBars (HostHarness& host, bool withKeys)
    {
        if (withKeys)
            playKeyScript (host);

        host.transport.playing = true;
        host.transport.ppqPosition = 0.0;
        host.runBars (2.0, 512);
        host.transport.playing = false;
        host.run (2048, 512);

        std::vector<std::tuple<juce::int64, int, int, bool>> notes;

        for (const auto& e : MidiCapture::notesOnly (host.getCaptured()))
            notes.emplace_back (e.sample, e.message.getChannel(), e.message.getNoteNumber(), e.message.isNoteOn());

        return notes;
    }
}

TEST (StateRoundTrip, ARestoredInstancePlaysTheSameNotes)
{
    // The walk's weights are left at their certain defaults (one weight 1, the rest 0), so the
    // notes depend on the settings alone, not on a random draw.
    HostHarness original (48000.0, 512);
    auto& a = original.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    for (int cell = 1; cell <= 7; ++cell)
        set (a, ("hexa_pitch" + juce::String (cell)).toRawUTF8(), (float) (cell * 2 % 12));

    set (a, "seq_midich", 4.0f);
    set (a, "seq_gate", 0.3f);
    set (a, "seq_clock", 8.0f);
    set (a, "fx_tp", 3.0f);
    set (a, "fx_oct", 1.0f);
    set (a, "fx_scale_root", 2.0f);
    a.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:40 20 10", nullptr);
    a.getScaleTree().setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    a.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);

    // A second snapshot with other pitches, chained in.
    set (a, "snapshot_snap", 1.0f);
    set (a, "hexa_pitch1", 11.0f);
    set (a, "snapshot_snap", 0.0f);
    set (a, "snapshot_chainer_onoff", 1.0f);
    set (a, "snapshot_chainer_size", 1.0f);
    set (a, "snapshot_chainer_stepinc", 0.0f);
    set (a, "snapshot_chainer_step2", 1.0f);

    // The key maps: incoming keys transpose, select the snapshot and gate the sequencer.
    set (a, "fx_tp_midictrl", 1.0f);
    set (a, "snapshot_snapmidi", 1.0f);
    set (a, "miditrig_onoff", 1.0f);
    set (a, "miditrig_mode", 1.0f);

    const auto state = original.saveState();

    HostHarness restored (48000.0, 512);
    restored.restoreState (state);

    EXPECT_EQ (restored.saveState(), state);

    const auto expected = playTwoBars (original, true);
    const auto actual = playTwoBars (restored, true);
    ASSERT_GT (expected.size(), 20u);
    EXPECT_EQ (actual, expected);

    // The maps travelled: without the keys the restored instance plays something else.
    HostHarness withoutKeys (48000.0, 512);
    withoutKeys.restoreState (state);
    EXPECT_NE (playTwoBars (withoutKeys, false), expected);
}

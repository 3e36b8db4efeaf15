// The effect rack inside the main engine over a long seeded run: whatever the effects do to a note
// while it sounds, its note-off ends the key and channel its note-on struck.

#include "engine/EngineHarnessSupport.h"

#include <set>

using namespace EngineHarness;

namespace
{
    constexpr int numChanges = 600;

    const char* const scaleTexts[] { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11",
                                     "SCALE:0 0 2 2 4 5 5 7 7 9 9 11",
                                     "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 12",
                                     "SCALE:12 11 10 9 8 7 6 5 4 3 2 1",
                                     "SCALE:x",
                                     "" };

    const char* const rackOrders[] { "MIDIFX:20 10 40", "MIDIFX:40 10 20", "MIDIFX:10 10", "MIDIFX:40", "MIDIFX:21 41 11 30" };

    const char* const modulatedEffects[] { "fx_tp", "fx_oct", "fx_scale_root" };
    const char* const effectSwitches[] { "fx_tp_onoff", "fx_oct_onoff", "fx_scale_onoff" };

    template <typename T, size_t n>
    T pick (juce::Random& r, T (&choices)[n]) { return choices[(size_t) r.nextInt ((int) n)]; }

    /** One random change of the rack's effects, made between two blocks. */
    void changeAnEffect (EngineHost& h, juce::Random& r)
    {
        switch (r.nextInt (8))
        {
            case 0: h.set ("fx_tp", (float) r.nextInt ({ -12, 13 })); break;
            case 1: h.set ("fx_oct", (float) r.nextInt ({ -2, 3 })); break;
            case 2: h.processor.scaleData.setScaleText (pick (r, scaleTexts)); break;
            case 3:
                h.set ("fx_scale_root", (float) r.nextInt (12));
                h.set ("fx_scale_rootshft", r.nextBool() ? 1.0f : 0.0f);
                break;
            case 4:
            {
                // A transpose key somewhere in the next few blocks, released a little later.
                const auto at = h.host.getTimelinePosition() + r.nextInt (2048);
                const auto note = transposeKeyBase + r.nextInt (25);
                h.key (at, note);
                h.key (at + 1 + r.nextInt (4096), note, false);
                break;
            }
            case 5:
                h.processor.getMidiFxTree().setProperty ("midifx_order", pick (r, rackOrders), nullptr);
                h.processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);
                break;
            case 6:
            {
                // Slot 1 of one effect follows macro 1 (source 5).
                const juce::String id (pick (r, modulatedEffects));
                h.set (id + "_modsrc1", r.nextBool() ? 5.0f : 0.0f);
                h.set (id + "_moddep1", r.nextFloat() * 2.0f - 1.0f);
                h.set ("mod_macro1", r.nextFloat());
                break;
            }
            case 7:
                h.set (pick (r, effectSwitches), r.nextBool() ? 1.0f : 0.0f);
                break;
            default: break;
        }
    }

    struct MainEngineRackChanges : public ::testing::TestWithParam<int> {};
}

TEST_P (MainEngineRackChanges, NoteOffsMatchNoteOnsWhileEffectsChangeMidNote)
{
    const auto blockSize = GetParam();
    EngineHost h (4096);
    h.setPitches (distinctPitches);
    h.set ("hexa_slurprob", 0.5f); // slurred notes overlap and absorb the steps after them
    h.set ("fx_tp_midictrl", 1.0f);
    ASSERT_EQ (h.processor.transpData.baseNote.load(), transposeKeyBase);

    juce::Random r (20240613);

    for (int i = 0; i < numChanges; ++i)
    {
        changeAnEffect (h, r);
        h.play (r.nextInt ({ 64, 4096 }), blockSize);
    }

    h.transport().playing = false;
    h.play (3 * 512, blockSize); // the stopped engine ends what still sounds

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_GT (ledger.notes.size(), 150u);
    EXPECT_GT (ledger.mostSoundingOnOneChannel, 1); // the slurs did overlap

    // The changes did reach the notes: the seven cell pitches came out on many keys.
    const auto keys = ledger.keys();
    EXPECT_GT (std::set<int> (keys.begin(), keys.end()).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P (MainEngineRack, MainEngineRackChanges, ::testing::Values (64, 1000),
                          [] (const auto& testCase) { return "block" + std::to_string (testCase.param); });

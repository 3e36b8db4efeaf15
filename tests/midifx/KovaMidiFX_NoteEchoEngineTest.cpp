/*
 * Plays notes through an effect rack that runs the note echo and compares the key, velocity, start
 * and end of what was heard, to the sample. Apart from the delay table, which calls the engine
 * directly, the tests set parameters by id, feed blocks of 512 samples and then look at the heard
 * notes or at the state left in the engine and the rack. Time moves on only as blocks run, so a
 * setting has to come before the block it should act on, and enough blocks must follow for the
 * last echo to end.
 */
#include "EffectRackSupport.h"

#include <cmath>

using namespace EffectRack;

namespace
{
struct EchoRack : public Fixture
{
    // The order text lists effects by number, and 70 is the echo. Tests that need other effects
    // before or after it replace this order.
    explicit EchoRack (int blockSizeToUse = 512, double rate = 48000.0) : Fixture (blockSizeToUse, rate) { setOrder ("MIDIFX:70"); }

    KovaMidiFX_NoteEchoEngine& echoEngine() { return rack.getNoteEcho(); }

    /** Plays one note at sample 100 of the first block, then enough blocks for every echo to end. */
    std::vector<Heard> playOne (int key = 60, float velocity = 0.8f, int length = 1500, int numBlocks = 120)
    {
        // 120 further blocks are 61440 samples. The longest series used with this helper, eight
        // echoes 6000 apart, starts its last echo at sample 48100 and so has room to end.
        block ({ note (100, key, velocity, length) });
        blocks (numBlocks);
        return heard();
    }

    // Checks the engine's own counts as well as the rack's, because silence alone does not show
    // that the engine has let go of its sources and scheduled note-offs.
    void expectEmpty()
    {
        EXPECT_EQ (echoEngine().getNumTaps(), 0);
        EXPECT_EQ (echoEngine().getNumSources(), 0);
        EXPECT_EQ (echoEngine().getNumPendingOffs(), 0);
        EXPECT_EQ (rack.getNumSoundingNotes(), 0);
    }
};
} // namespace

TEST (NoteEchoEffect, DelayFollowsTempoOrFreeTime)
{
    struct Case
    {
        bool sync;
        float stime, offset, ftime;
        double rate, samplesPerBeat;
        int expected;
    };

    const Case cases[] {
        { true, 0.0f, 0.0f, 0.0f, 48000.0, 24000.0, 6000 },
        { true, 3.0f, 0.0f, 0.0f, 48000.0, 24000.0, 24000 },
        { true, 1.0f, 1.0f, 0.0f, 48000.0, 24000.0, 15999 },   // 12000 x 1.3333
        { true, 0.0f, 0.0f, 0.0f, 48000.0, 1000.0, 1024 },     // never under 1024
        { false, 0.0f, 5.0f, 0.0f, 48000.0, 24000.0, 1440 },   // 0.03 s; offset plays no part
        { false, 0.0f, 0.0f, 0.0f, 32000.0, 24000.0, 1024 },   // 960 raised
        { false, 0.0f, 0.0f, 1.0f, 48000.0, 24000.0, 48004 },  // about 1.0001 s
        { true, std::nanf (""), std::nanf (""), 0.0f, 48000.0, 24000.0, 6000 },
        { true, 1.0e30f, 0.0f, 0.0f, 48000.0, 24000.0, KovaMidiFX_NoteEchoEngine::maxDelay },
        { false, 0.0f, 0.0f, -1.0e30f, 48000.0, 24000.0, 1440 },
    };

    for (const auto& c : cases)
    {
        EchoRack f (512, c.rate);
        f.set ("fx_necho_delay_sync", c.sync ? 1.0f : 0.0f);
        f.set ("fx_necho_delay_stime", c.stime);
        f.set ("fx_necho_offset", c.offset);
        f.set ("fx_necho_delay_ftime", c.ftime);
        // Synced delays must match exactly. Free times get a tolerance of 2 samples.
        EXPECT_NEAR (f.echoEngine().delaySamples (c.samplesPerBeat), c.expected, c.sync ? 0 : 2) << c.stime << " " << c.ftime;
    }
}

TEST (NoteEchoEffect, DefaultsRepeatEveryNoteOnceASixteenthLater)
{
    EchoRack f;
    const auto h = f.playOne (60, 0.8f, 1500);

    ASSERT_EQ (h.size(), 2u);
    EXPECT_EQ (h[1].key, 60);
    EXPECT_EQ (h[1].velocity, h[0].velocity);
    EXPECT_EQ (h[1].on, h[0].on + 6000);
    // The echo is one sample shorter than its source was heard, here and in the other length
    // checks.
    EXPECT_EQ (h[1].off, h[1].on + (h[0].off - h[0].on) - 1);
    f.expectEmpty();
}

TEST (NoteEchoEffect, StepsSetCountPitchVelocityAndShift)
{
    EchoRack f;
    // The setting counts from zero, so 7 gives eight echoes. A step that is switched off adds no
    // pitch, but a silent one does: echoes 2 to 8 stand at 52, 64, (76), 88, 100, 112 and 124.
    f.set ("fx_necho_repeat", 7.0f);
    f.set ("fx_necho_pitch", 12.0f);
    f.set ("fx_necho_steponoff1", 0.0f);
    f.set ("fx_necho_stepshift2", 1.0f);
    f.set ("fx_necho_stepvel3", 0.5f);
    f.set ("fx_necho_stepvel4", 0.0f); // a silent step stays silent, but moves the pitch

    const auto h = f.playOne (40, 0.8f, 1500);
    ASSERT_EQ (h.size(), 7u); // the note and echoes 2, 3, 5, 6, 7, 8

    const auto start = h[0].on;
    EXPECT_EQ (h[1].key, 52);                               // step 1 off: first sounding echo 12 up
    // 6000 x 2.3333 is cut to 13999. Echo 3 is back on the plain grid at 18000, so a shift does
    // not carry over to later steps.
    EXPECT_EQ (h[1].on, start + (int) (6000 * 2.3333f));    // shifted on its own step only
    EXPECT_EQ (h[2].key, 64);
    EXPECT_EQ (h[2].on, start + 3 * 6000);
    EXPECT_EQ (h[2].velocity, 51);                          // 0.4 x 127
    EXPECT_EQ (h[3].key, 88);                               // step 4 silent, still 12 up
    EXPECT_EQ (h[3].on, start + 5 * 6000);
    EXPECT_EQ (h[6].key, 124);
    EXPECT_EQ (h[6].on, start + 8 * 6000);
    f.expectEmpty();
}

TEST (NoteEchoEffect, PitchStaysAt127)
{
    EchoRack f;
    f.set ("fx_necho_repeat", 2.0f);
    f.set ("fx_necho_pitch", 12.0f);
    const auto h = f.playOne (120);
    ASSERT_EQ (h.size(), 4u);
    // 120 + 12 would be 132. The limit holds the key at 127 and all three echoes still play.
    EXPECT_EQ (h[1].key, 127);
    EXPECT_EQ (h[3].key, 127);
}

TEST (NoteEchoEffect, EchoesLastAsLongAsTheirSource)
{
    // The source's note-off arrives after its first echo has started.
    EchoRack f;
    f.set ("fx_necho_repeat", 2.0f);
    f.set ("fx_necho_pitch", 1.0f);
    // The first echo starts at sample 6100 and the note ends near 9100, so the echo begins before
    // its own length is known.
    const auto h = f.playOne (60, 0.8f, 9000);
    ASSERT_EQ (h.size(), 4u);

    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ (h[(size_t) i].key, 60 + i);
        EXPECT_EQ (h[(size_t) i].on, h[0].on + 6000 * i);
        EXPECT_EQ (h[(size_t) i].off - h[(size_t) i].on, h[0].off - h[0].on - 1);
    }

    f.expectEmpty();
}

TEST (NoteEchoEffect, SwitchingOffReleasesSoundingEchoesAtOnce)
{
    EchoRack f;
    f.set ("fx_necho_repeat", 3.0f);
    f.set ("fx_necho_pitch", 1.0f);
    f.block ({ note (100, 60, 0.8f, 20000) });
    // 15 blocks have run, up to sample 7680. The echo from 6100 is sounding, and the next one, due
    // at 12100, has not started.
    f.blocks (14); // the first echo sounds
    EXPECT_EQ (f.echoEngine().getNumPendingOffs(), 1);

    f.set ("fx_necho_onoff", 0.0f);
    // Read before the block runs, so it is the first sample of the block that must release the
    // echo.
    const auto before = f.now;
    f.block();

    const auto h = f.heard();
    ASSERT_EQ (h.size(), 2u);
    EXPECT_EQ (h[1].off, before);
    EXPECT_EQ (f.rack.getNumSoundingNotes(), 0);
}

TEST (NoteEchoEffect, EchoesOfNotesThatNeverSoundEnd)
{
    struct Case
    {
        const char* name;
        const char* order;
        std::vector<std::pair<const char*, float>> settings;
        float velocity;
        bool echoesHeard;
    };

    // Echoes one semitone up, so the source key and the echo key differ.
    const Case cases[] {
        { "silent step note", "MIDIFX:70", {}, 0.0f, false },
        { "muted by a later chance", "MIDIFX:70 60", { { "fx_chance_ch", 0.0f }, { "fx_chance_tarkey2", 0.0f } }, 0.8f, true },
        { "silenced by a later velocity curve", "MIDIFX:70 50", { { "fx_vel_rnglo", 0.7f }, { "fx_necho_stepvel1", 0.5f } }, 0.8f, true },
        { "removed by a later scale", "MIDIFX:70 40", {}, 0.8f, true },
        { "echoed voice of a removed note", "MIDIFX:30 40 70", { { "fx_harm_pshift1", 1.0f } }, 0.8f, true },
    };

    for (const auto& c : cases)
    {
        EchoRack f;
        f.setOrder (c.order);
        f.rack.getChance().setFixedSeed (5);
        // Entry 0 is muted, which removes key 60 and keeps its echo at 61. It acts only in the
        // cases whose order holds 40.
        f.scale.setScaleText ("SCALE:-1 1 2 3 4 5 6 7 8 9 10 11");
        f.set ("fx_necho_pitch", 1.0f);

        for (const auto& [id, value] : c.settings)
            f.set (id, value);

        // This curve matters only where the order holds 50. There the source at 0.8 is silenced,
        // while its echo at 0.8 x 0.5 = 0.4 lies under the range start of 0.7 and is still heard.
        juce::Array<float> zero;
        zero.insertMultiple (0, 0.0f, MidiFxVeloData::curveSize);
        f.velo.handOverCurve (zero);

        // A note of 700 samples starts every 1536 samples, so with a delay of 6000 several echoes
        // are waiting at any time once the pattern is running.
        for (int b = 0; b < 200; ++b)
            f.block (b % 3 == 0 ? std::vector<NoteEvent> { note (100, 60, c.velocity, 700) } : std::vector<NoteEvent> {});

        // The last note starts in block 198. 40 more blocks are 20480 samples, well over the delay
        // plus the note's length.
        f.blocks (40);

        auto echoes = 0;

        for (const auto& h : f.heard())
            echoes += h.key != 60 ? 1 : 0;

        EXPECT_EQ (echoes > 0, c.echoesHeard) << c.name;
        EXPECT_TRUE (f.everyNoteEnded()) << c.name;
        f.expectEmpty();
    }
}

TEST (NoteEchoEffect, EchoOfANoteTiedIntoAHeldNoteEnds)
{
    EchoRack f;
    f.set ("fx_necho_pitch", 1.0f);

    for (int b = 0; b < 100; ++b)
    {
        auto n = note (50, 60, 0.8f, 3000);
        // Each note is 3000 samples long but the next starts after 512, so they overlap. Only the
        // last one is untied and can end the held key.
        n.tie = b < 99; // every note slurs into the next one of its key: one long held note
        f.block ({ n });
    }

    f.blocks (100);
    EXPECT_TRUE (f.everyNoteEnded());
    f.expectEmpty();
}

TEST (NoteEchoEffect, ManyPassesInOneBlockKeepTheGrid)
{
    // Two steps start in one block: one pass each, with the same block length.
    EchoRack f;
    // Both passes belong to the same 512 samples. Moving the echo's time on once per pass would
    // put the echoes a block off the expected 6010 and 6300.
    f.passes ({ { note (10, 60, 0.8f, 100) }, { note (300, 64, 0.8f, 100) } });
    f.blocks (20);

    const auto h = f.heard();
    ASSERT_EQ (h.size(), 4u);
    EXPECT_EQ (h[2].on, 10 + 6000);
    EXPECT_EQ (h[3].on, 300 + 6000);
    f.expectEmpty();
}

TEST (NoteEchoEffect, IdsRunTo8192ThenStartAgainAtOne)
{
    EchoRack f (512);
    f.set ("fx_necho_repeat", 7.0f);

    // 1025 notes with eight echoes each hand out 8200 ids; nothing may hang on the way.
    for (int b = 0; b < 1025 * 12; ++b)
        f.block (b % 12 == 0 ? std::vector<NoteEvent> { note (0, 60, 0.8f, 100) } : std::vector<NoteEvent> {});

    // The last echo starts 48000 samples after its note, and 200 blocks cover 102400.
    f.blocks (200);
    f.expectEmpty();

    for (const auto& h : f.heard())
        ASSERT_GE (h.off, 0);
}

TEST (NoteEchoEffect, ResetForgetsEverything)
{
    EchoRack f;
    f.set ("fx_necho_repeat", 7.0f);
    f.block ({ note (100, 60, 0.8f, 50000) });
    // At sample 8192 the first echo is sounding, seven are still to come and the source is held.
    // The reset must clear all of this without another block.
    f.blocks (15);
    f.rack.reset();
    f.expectEmpty();
}

TEST (NoteEchoEffect, EchoesStillEndOnTimeWhenTheEchoLeavesTheOrder)
{
    EchoRack f;
    f.set ("fx_necho_pitch", 1.0f);
    f.block ({ note (100, 60, 0.8f, 1500) });
    f.blocks (12); // the echo sounds from sample 6100
    // The echo is due to end near sample 7600, and the order changes at 6656. Unlike switching the
    // effect off, this must not cut the echo short.
    f.setOrder ("MIDIFX:20");
    f.blocks (10);

    const auto h = f.heard();
    ASSERT_EQ (h.size(), 2u);
    EXPECT_EQ (h[1].off, h[1].on + (h[0].off - h[0].on) - 1);
    f.expectEmpty();
}

TEST (NoteEchoEffect, TransportRestartEndsSoundingEchoesAtTheNextBlock)
{
    // The echo's reset drops the scheduled note-offs; the rack ends its echoes itself.
    EchoRack f;
    f.set ("fx_necho_pitch", 1.0f);
    f.block ({ note (100, 60, 0.8f, 20000) });
    f.blocks (12);
    // Unlike reset() in the test above, this is followed by a block before the result is checked,
    // and the echo ends on that block's first sample, 6656.
    f.rack.resetEffects();
    const auto restart = f.now;
    f.block();

    const auto h = f.heard();
    ASSERT_EQ (h.size(), 2u);
    EXPECT_EQ (h[1].off, restart);
    EXPECT_EQ (f.rack.getNumSoundingNotes(), 0);
}

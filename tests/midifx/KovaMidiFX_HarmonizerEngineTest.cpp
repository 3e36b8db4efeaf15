/*
 * Checks the notes the harmonizer adds to those passing through the rack: their keys, velocities,
 * order and ends. A test sets voices, feeds notes in blocks and reads back what sounded, where the
 * voices of a step note come before their source. The later tests put another effect ahead of the
 * harmonizer, with an order text that replaces the constructor's, to show how muted notes and
 * echoes are treated.
 */
#include "EffectRackSupport.h"

#include <cmath>

using namespace EffectRack;

namespace
{
struct HarmonizerRack : public Fixture
{
    HarmonizerRack() { setOrder ("MIDIFX:30"); }

    // Voice n (1 to 6) sounds interval semitones from its source, at the source's velocity times
    // ratio.
    void voice (int n, float interval, float ratio = 1.0f)
    {
        set ("fx_harm_pshift" + juce::String (n), interval);
        set ("fx_harm_vel" + juce::String (n), ratio);
    }

    /** Source 1 holds value; voice 1's interval follows it with depth. */
    void modulateInterval (float value, float depth)
    {
        setSource (1, value);
        set ("fx_harm_pshift1_modsrc1", 1.0f);
        // Full modulation is 36 semitones: a source at 0.1 with depth 1 adds 3.6.
        set ("fx_harm_pshift1_moddep1", depth);
    }
};
} // namespace

TEST (HarmonizerEffect, VoiceSoundsWithItsSourceAndEndsOneSampleBeforeIt)
{
    HarmonizerRack f;
    f.voice (1, 7.0f, 0.5f);
    f.block ({ note (100, 60, 0.6f, 1500) });
    f.blocks (6);

    // The voice's note-on goes out first, on the same sample.
    const auto h = f.heard();
    ASSERT_EQ (h.size(), 2u);
    const auto& voice = h[0];
    const auto& source = h[1];
    EXPECT_EQ (source.key, 60);
    EXPECT_EQ (voice.key, 67);
    EXPECT_EQ (voice.velocity, 38); // 0.3 x 127
    EXPECT_EQ (voice.on, source.on);
    EXPECT_EQ (voice.off, source.off - 1);
}

TEST (HarmonizerEffect, IntervalsAndRatiosFollowTheirRules)
{
    struct Case
    {
        const char* name;
        float interval, ratio;
        float modValue, modDepth; // depth 0: not modulated
        int key;
        float velocity;
        std::vector<std::pair<int, int>> expected; // (key, velocity byte)
    };

    // An unmodulated 2.7 loses its fraction, while modulated intervals are rounded: 5.6 gives 6
    // and key 66, -8.6 gives -9 and key 51. Velocity 0.8 is byte 102 (101.6).
    const Case cases[] {
        { "defaults add nothing", 0.0f, 1.0f, 0, 0, 60, 0.8f, {} },
        { "fraction dropped", 2.7f, 1.0f, 0, 0, 60, 0.8f, { { 62, 102 } } },
        { "clamped at 127", 36.0f, 1.0f, 0, 0, 120, 0.8f, { { 127, 102 } } },
        { "clamped at 0", -36.0f, 1.0f, 0, 0, 10, 0.8f, { { 0, 102 } } },
        { "ratio 2 limited to 1", 5.0f, 2.0f, 0, 0, 60, 0.8f, { { 65, 127 } } },
        { "ratio 0 skipped", 5.0f, 0.0f, 0, 0, 60, 0.8f, {} },
        { "modulated up to the nearest", 2.0f, 1.0f, 0.1f, 1.0f, 60, 0.8f, { { 66, 102 } } },  // 2 + 3.6
        { "modulated down, half away", -5.0f, 1.0f, 0.1f, -1.0f, 60, 0.8f, { { 51, 102 } } }, // -8.6
        { "modulation of 0 keeps it", -5.0f, 1.0f, 0.0f, 1.0f, 60, 0.8f, { { 55, 102 } } },
        { "huge interval limited", 1.0e30f, 1.0f, 0, 0, 60, 0.8f, { { 96, 102 } } },
        { "NaN interval is 0", std::nanf (""), 1.0f, 0, 0, 60, 0.8f, {} },
        { "NaN ratio skipped", 5.0f, std::nanf (""), 0, 0, 60, 0.8f, {} },
    };

    for (const auto& c : cases)
    {
        HarmonizerRack f;
        f.voice (1, c.interval, c.ratio);

        if (c.modDepth != 0.0f)
            f.modulateInterval (c.modValue, c.modDepth);

        // At sample 0 only, so the modulation reads the block maximum.
        f.block ({ note (0, c.key, c.velocity) });

        const auto all = f.heard();
        std::vector<std::pair<int, int>> voices;

        // The source is told apart by its key, which no expected voice shares.
        for (const auto& h : all)
            if (h.key != c.key)
                voices.push_back ({ h.key, h.velocity });

        EXPECT_EQ (voices, c.expected) << c.name;
    }
}

TEST (HarmonizerEffect, SixVoicesInVoiceOrder)
{
    HarmonizerRack f;

    for (int n = 1; n <= 6; ++n)
        f.voice (n, (float) n);

    f.block ({ note (10, 60) });
    ASSERT_EQ (f.heard().size(), 7u);

    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ (f.heard()[(size_t) n - 1].key, 60 + n);
}

TEST (HarmonizerEffect, MutedNoteHasNoAudibleVoices)
{
    // The chance effect mutes the note first; the voice would be floored at 0.001.
    HarmonizerRack f;
    f.setOrder ("MIDIFX:60 30");
    f.set ("fx_chance_ch", 0.0f);
    f.voice (1, 7.0f, 2.0f);
    f.block ({ note (10, 60) });
    f.blocks (4);
    EXPECT_TRUE (f.heard().empty());
    // 0.001 x 127 = 0.127 rounds to velocity 0, and the rack neither writes nor tracks such a
    // note.
    EXPECT_EQ (f.rack.getNumSoundingNotes(), 0);
}

TEST (HarmonizerEffect, EchoesGetVoicesThatEndWithTheEcho)
{
    // The echo of the note at 100 falls into block 11 (sample 6100), where another step starts:
    // echoes are harmonised in blocks with step notes.
    HarmonizerRack f;
    f.setOrder ("MIDIFX:70 30");
    f.voice (1, 12.0f);
    f.block ({ note (100, 60, 0.8f, 1500) });
    f.blocks (10);
    // Eleven blocks have reached sample 5632, so this note starts in the block that holds 6100.
    // Its own echo, due at 11632, lies beyond the end of the run at 11264.
    f.block ({ note (0, 50, 0.8f, 300) });
    f.blocks (10);

    std::vector<Heard> at6100;

    for (const auto& h : f.heard())
        if (h.on == 6100)
            at6100.push_back (h);

    ASSERT_EQ (at6100.size(), 2u); // the echo and its voice
    // Here the order is reversed: an echo is written before its voice.
    EXPECT_EQ (at6100[0].key, 60);
    EXPECT_EQ (at6100[1].key, 72);
    EXPECT_EQ (at6100[1].off, at6100[0].off);
    EXPECT_EQ (f.rack.getNumSoundingNotes(), 0);
}

TEST (HarmonizerEffect, EchoesAloneAreNotHarmonised)
{
    HarmonizerRack f;
    f.setOrder ("MIDIFX:70 30");
    f.block ({ note (100, 60, 0.8f, 1500) }); // before the voice exists
    // Set after the step note has started; otherwise that note would get a voice on 72 itself and
    // fail the check below. The run reaches sample 10752, past the echo at 6100.
    f.voice (1, 12.0f);
    f.blocks (20);

    for (const auto& h : f.heard())
        EXPECT_NE (h.key, 72);
}

/*
 * Runs blocks of notes through a rack and checks which of them the chance effect mutes. A note
 * counts as passed when its event still has a velocity above 0, so the tests compare keys and not
 * event counts. At chance 0 a targeted note is sure to be muted, which makes the muted keys an
 * exact picture of the target range and key switches. Settings take effect through the next block,
 * so they are set before it runs.
 */
#include "EffectRackSupport.h"

#include <cmath>

using namespace EffectRack;

namespace
{
struct ChanceRack : public Fixture
{
    ChanceRack()
    {
        setOrder ("MIDIFX:60");
        // The fixed seed makes the draws repeat from run to run, so the half-chance count below is
        // stable.
        rack.getChance().setFixedSeed (99);
    }

    /** Runs one block of one note at every key 0..127; returns the keys left unmuted. */
    std::vector<int> passedKeys()
    {
        std::vector<NoteEvent> notes;

        // k % 64 puts two notes on each position: keys 5 and 69 both start at sample 5.
        for (int k = 0; k < 128; ++k)
            notes.push_back (note (k % 64, k));

        block (notes);
        std::vector<int> result;

        for (const auto& e : noteEvents)
            if (e.velocity > 0.0f)
                result.push_back (e.note);

        return result;
    }

    static std::vector<int> allKeysBut (std::vector<int> muted)
    {
        std::vector<int> result;

        for (int k = 0; k < 128; ++k)
            if (std::find (muted.begin(), muted.end(), k) == muted.end())
                result.push_back (k);

        return result;
    }
};
} // namespace

TEST (ChanceEffect, TargetsFollowRangeAndKeys)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        std::vector<int> expectedMuted; // with chance 0
    };

    std::vector<int> cs;

    for (int k = 0; k < 128; k += 12)
        cs.push_back (k);

    std::vector<int> all;

    for (int k = 0; k < 128; ++k)
        all.push_back (k);

    const Case cases[] {
        { "chance 0 mutes everything", {}, all },
        { "range 0.5 targets note 63 only", { { "fx_chance_tarlo", 0.5f }, { "fx_chance_tarhi", 0.5f } }, { 63 } },
        { "low above high targets nothing", { { "fx_chance_tarlo", 0.8f }, { "fx_chance_tarhi", 0.2f } }, {} },
        { "key C off spares every C", { { "fx_chance_tarkey1", 0.0f } }, ChanceRack::allKeysBut (cs) },
        { "NaN bounds", { { "fx_chance_tarlo", std::nanf ("") }, { "fx_chance_tarhi", std::nanf ("") } }, { 0 } },
        { "huge bounds", { { "fx_chance_tarlo", -1.0e30f }, { "fx_chance_tarhi", 1.0e30f } }, all },
    };

    for (const auto& c : cases)
    {
        ChanceRack f;
        // Chance 0 takes the randomness out. Range 0.5 to 0.5, for instance, gives 0.5 * 127 =
        // 63.5, and key 63 alone is expected to be muted.
        f.set ("fx_chance_ch", 0.0f);

        for (const auto& [id, value] : c.settings)
            f.set (id, value);

        const auto passed = f.passedKeys();
        std::vector<int> muted;

        for (int k = 0; k < 128; ++k)
            if (std::find (passed.begin(), passed.end(), k) == passed.end())
                muted.push_back (k);

        EXPECT_EQ (muted, c.expectedMuted) << c.name;
    }
}

TEST (ChanceEffect, ChanceOneMutesNothingAndAHalfMutesSome)
{
    ChanceRack f;
    EXPECT_EQ (f.passedKeys().size(), 128u);

    // At one half about 64 of 128 notes should pass. The bounds of 20 and 108 lie 44 away, far
    // beyond normal scatter.
    f.set ("fx_chance_ch", 0.5f);
    const auto passed = f.passedKeys().size();
    EXPECT_GT (passed, 20u);
    EXPECT_LT (passed, 108u);
}

TEST (ChanceEffect, ModulatedChanceAndAddedAndEchoNotesAreTargeted)
{
    ChanceRack f;
    // Chance (60) stands last, so it also sees the notes added by the units before it.
    f.setOrder ("MIDIFX:30 70 60");
    f.set ("fx_harm_pshift1", 7.0f);
    f.set ("fx_chance_ch", 1.0f);
    f.setSource (2, 1.0f);
    f.set ("fx_chance_ch_modsrc1", 2.0f);
    f.set ("fx_chance_ch_moddep1", -1.0f); // 1 - 0.999999: almost nothing passes

    f.block ({ note (100, 60, 0.8f, 1000) });
    f.blocks (20);
    EXPECT_TRUE (f.heard().empty());
    EXPECT_EQ (f.rack.getNumSoundingNotes(), 0);
    EXPECT_EQ (f.rack.getNoteEcho().getNumPendingOffs(), 0);
}

TEST (ChanceEffect, OffLeavesNotesButTakesKeyChanges)
{
    ChanceRack f;
    f.set ("fx_chance_ch", 0.0f);
    f.set ("fx_chance_onoff", 0.0f);
    f.set ("fx_chance_tarkey2", 0.0f);
    EXPECT_EQ (f.passedKeys().size(), 128u);
    // The block run above took the key change although the effect was off.
    EXPECT_FALSE (f.chance.keysChanged.load());

    f.set ("fx_chance_onoff", 1.0f);
    EXPECT_EQ (f.passedKeys().size(), 11u); // the C sharps
}

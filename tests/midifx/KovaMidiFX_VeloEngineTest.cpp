/*
 * Sends single notes through the velocity effect and compares the velocities that come out, either
 * as floats in the block's events or as bytes in the list of heard notes. A curve is first handed
 * to the data object and waits there until a block runs with the effect on, which then makes it
 * the lookup table. The tests therefore run a block before they look at the table or the waiting
 * flag. The target range and the random spread are checked on top of that curve.
 */
#include "EffectRackSupport.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace EffectRack;

namespace
{
struct VeloRack : public Fixture
{
    VeloRack() { setOrder ("MIDIFX:50"); }

    /** The velocity byte the block's first note went out with. */
    int byteOf (float velocity)
    {
        // The list of heard notes keeps growing over the blocks of one rack, so the last entry is
        // the note just sent. That lets a test call this twice and compare, and -1 tells silence
        // from a real velocity of 0.
        block ({ note (10, 60, velocity) });
        const auto notes = heard();
        return notes.empty() ? -1 : notes.back().velocity;
    }

    /** Hands over a curve of the same value everywhere. */
    void handOverFlat (float value)
    {
        juce::Array<float> curve;
        curve.insertMultiple (0, value, MidiFxVeloData::curveSize);
        // A failed ASSERT leaves just this helper, not the calling test, which would run on
        // without the curve.
        ASSERT_TRUE (velo.handOverCurve (curve));
    }
};
} // namespace

TEST (VelocityEffect, WithoutAHandedOverCurveVelocitiesPassUnchanged)
{
    VeloRack f;

    for (const auto v : { 0.0f, 0.1f, 0.5f, 0.75f, 1.0f })
        EXPECT_NEAR (f.rack.getVelocity().getCurve().lookup (v), v, 1.0e-6f) << v;

    // 0.75 * 127 = 95.25 goes out as 95, and 0.3 * 127 = 38.1 as 38.
    EXPECT_EQ (f.byteOf (0.75f), 95);
    EXPECT_EQ (f.byteOf (0.3f), 38);
}

TEST (VelocityEffect, HandedOverCurveBecomesTheTableAndMapsTheNotes)
{
    VeloRack f;
    juce::Array<float> curve;

    for (int i = 0; i < MidiFxVeloData::curveSize; ++i)
        curve.add (1.0f - (float) i / 1023.0f);

    // The copy is handed over so that the original stays intact for the comparison below, whatever
    // the hand-over does to its argument.
    auto sent = curve;
    ASSERT_TRUE (f.velo.handOverCurve (sent));
    // This block is what moves the curve into the table, so it has to run before the table is
    // read. 0.25 * 127 = 31.75 rounds to 32.
    EXPECT_EQ (f.byteOf (0.75f), 32); // 1 - 0.75 = 0.25

    const auto& table = f.rack.getVelocity().getCurve().table;

    for (int i = 0; i < MidiFxVeloData::curveSize; ++i)
        ASSERT_EQ (table[(size_t) i], curve[i]) << i;

    EXPECT_EQ (table.back(), table.front()); // the guard entry
}

TEST (VelocityEffect, CurveWaitsWhileTheEffectIsOff)
{
    VeloRack f;
    f.set ("fx_vel_onoff", 0.0f);
    f.handOverFlat (0.5f);
    EXPECT_EQ (f.byteOf (0.75f), 95);
    EXPECT_TRUE (f.velo.isCurveWaiting());

    f.set ("fx_vel_onoff", 1.0f);
    // The waiting curve is taken by this block: 0.5 * 127 = 63.5 rounds to 64.
    EXPECT_EQ (f.byteOf (0.75f), 64);
    EXPECT_FALSE (f.velo.isCurveWaiting());
}

TEST (VelocityEffect, LookedUpVelocitiesStayWithinZeroToOne)
{
    VeloRack f;
    juce::Array<float> curve;

    // Neighbouring points lie far outside 0 to 1 on both sides, so an unlimited lookup would show
    // at once.
    for (int i = 0; i < MidiFxVeloData::curveSize; ++i)
        curve.add (i % 2 == 0 ? 7.0f : -3.0f);

    ASSERT_TRUE (f.velo.handOverCurve (curve));
    f.block ({ note (10, 60, 0.5f), note (20, 62, 0.9f) });

    for (const auto& e : f.noteEvents)
        EXPECT_TRUE (e.velocity >= 0.0f && e.velocity <= 1.0f) << e.velocity;
}

TEST (VelocityEffect, TargetRangeIsLowerUpToUpperPlusMargin)
{
    struct Case
    {
        float lo, hi, velocity;
        int modHi; // source 1 value modulating the upper end with depth 1; < 0 = not modulated
        bool changed;
    };

    const Case cases[] {
        { 0.0f, 1.0f, 1.0f, -1, true },     // 1 < 1 + 0.008
        { 0.2f, 0.5f, 0.2f, -1, true },     // the lower end is inside
        { 0.2f, 0.5f, 0.19f, -1, false },
        { 0.2f, 0.5f, 0.507f, -1, true },   // below 0.508
        { 0.2f, 0.5f, 0.509f, -1, false },
        { 0.6f, 0.5f, 0.55f, -1, false },   // lower above upper + margin: empty range
        { 0.0f, 1.0f, 1.0f, 0, false },     // a modulated upper end never exceeds 1
        { 0.0f, 0.2f, 0.6f, 0, false },
        { 0.0f, 0.2f, 0.6f, 1, true },      // raised by the source's block maximum
    };

    for (const auto& c : cases)
    {
        VeloRack f;
        // The flat curve turns a targeted velocity into 0.25. No case may use 0.25 itself as
        // input, since the change would not be visible.
        f.handOverFlat (0.25f);
        f.set ("fx_vel_rnglo", c.lo);
        f.set ("fx_vel_rnghi", c.hi);

        // Without a modulator the margin counts: 0.5 reaches to 0.508. With one, 0.2 plus source 1
        // at depth 1 is held at 1, which lets 0.6 in but still leaves 1.0 out.
        if (c.modHi >= 0)
        {
            f.setSource (1, (float) c.modHi);
            f.set ("fx_vel_rnghi_modsrc1", 1.0f);
            f.set ("fx_vel_rnghi_moddep1", 1.0f);
        }

        f.block ({ note (10, 60, c.velocity) });
        EXPECT_EQ (f.noteEvents[0].velocity != c.velocity, c.changed) << c.lo << " " << c.hi << " " << c.velocity;
    }
}

TEST (VelocityEffect, RandomSpreadStaysWithinHalfTheAmountAndReachesAddedAndEchoNotes)
{
    VeloRack f;
    // Velocity (50) comes last in the order, so it also gets the echoes and the harmony voices
    // made before it.
    f.setOrder ("MIDIFX:70 30 50");
    f.rack.getVelocity().setRandomSeed (1234);
    f.set ("fx_vel_rnd", 1.0f); // spread 1: +-0.5
    f.set ("fx_harm_pshift1", 12.0f);

    std::vector<int> bytes;

    for (int b = 0; b < 60; ++b)
    {
        f.block ({ note (10, 60, 0.5f, 300) });

        for (const auto& e : f.noteEvents)
            bytes.push_back ((int) std::lround (e.velocity * 127.0f));
    }

    const auto [lo, hi] = std::minmax_element (bytes.begin(), bytes.end());
    EXPECT_GE (*lo, 0);
    EXPECT_LE (*hi, 127);
    EXPECT_GT (*hi - *lo, 40); // it does spread

    // The voices (key 72) and the echoes (key 60 a sixteenth later) were spread too.
    std::set<int> voiceBytes;

    for (const auto& h : f.heard())
        if (h.key == 72)
            voiceBytes.insert (h.velocity);

    EXPECT_GT (voiceBytes.size(), 5u);
}

TEST (VelocityEffect, UncheckedValuesNeitherCrashNorEscapeTheRange)
{
    for (const auto bad : { std::nanf (""), 1.0e30f, -1.0e30f, INFINITY })
    {
        VeloRack f;
        f.set ("fx_vel_rnd", bad);
        f.set ("fx_vel_rnghi", bad);
        // With 1.0e30 as the upper end, a lower end of 0 keeps the range open, so the spread is
        // tried on a note that is really targeted.
        f.set ("fx_vel_rnglo", bad == 1.0e30f ? 0.0f : bad);
        f.set ("fx_vel_rnd_modsrc1", bad);
        f.set ("fx_vel_rnd_moddep1", bad);
        // The second note brings a NaN velocity of its own, which is why the check below accepts
        // NaN beside the normal range.
        f.block ({ note (10, 60, 0.5f), note (30, 61, std::nanf ("")) });

        for (const auto& e : f.noteEvents)
            EXPECT_TRUE (std::isnan (e.velocity) || (e.velocity >= 0.0f && e.velocity <= 1.0f));
    }
}

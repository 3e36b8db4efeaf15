/*
 * Checks when the rack's two controller-sending effects tick and which bytes they write. A test
 * sets parameters by id, runs blocks and compares the captured events with absolute samples and
 * raw MIDI bytes. State carries over between the blocks of one rack: the sample position, the
 * countdown to the next tick and the values last sent. A changed parameter is therefore heard at
 * the next tick, not at once.
 */
#include "EffectRackSupport.h"

#include <cmath>

using namespace EffectRack;

namespace
{
struct ControllerRack : public Fixture
{
    // At 48000 Hz the 11 ms interval is 528 samples, 16 more than the default block, so ticks fall
    // 0, 16, 32 and 48 samples into the first four blocks.
    explicit ControllerRack (const char* orderText = "MIDIFX:80", int blockSizeToUse = 512, double rate = 48000.0)
        : Fixture (blockSizeToUse, rate)
    {
        setOrder (orderText);
    }

    /** The samples of the ticks that sent a mod wheel message. */
    std::vector<juce::int64> modWheelSamples() const
    {
        std::vector<juce::int64> result;

        // Controller numbers are not looked at, so this holds for racks whose control changes all
        // come from the mod wheel.
        for (const auto& e : eventsOfKind (0xb0))
            result.push_back (e.sample);

        return result;
    }
};
} // namespace

TEST (MidiCtrlEffect, TicksEvery11MillisecondsFromTheFirstBlockAfterAReset)
{
    ControllerRack f;
    // A value that changes on every tick, so every tick sends.
    for (int b = 0; b < 4; ++b)
    {
        f.set ("fx_midictrl_mw", 0.1f * (float) (b + 1));
        f.block();
    }

    EXPECT_EQ (f.modWheelSamples(), (std::vector<juce::int64> { 0, 528, 1056, 1584 }));
}

TEST (MidiCtrlEffect, BlockLongerThanTheIntervalTicksOnceAndTheNextAtOnce)
{
    ControllerRack f ("MIDIFX:80", 4096, 44100.0);
    // At 44100 Hz the interval is about 485 samples, far less than a block, yet the effect ticks
    // once per block and the overdue tick lands on the next block's first sample.
    for (int b = 0; b < 3; ++b)
    {
        f.set ("fx_midictrl_mw", 0.1f * (float) (b + 1));
        f.block();
    }

    EXPECT_EQ (f.modWheelSamples(), (std::vector<juce::int64> { 0, 4096, 8192 }));
}

TEST (MidiCtrlEffect, ValuesBytesAndChangesOnly)
{
    ControllerRack f;
    f.set ("fx_midictrl_mwmin", 0.2f);
    f.set ("fx_midictrl_mwmax", 0.5f);
    // The range turns this into 0.2 + 0.8 x 0.5 x 1.0 = 0.6, and 0.6 x 127 = 76.2 gives byte 76.
    f.set ("fx_midictrl_mw", 1.0f);
    f.set ("fx_midictrl_at", 0.5f);
    f.set ("fx_midictrl_pb", 0.5f);
    f.channel = 3;
    f.blocks (4); // later ticks repeat nothing

    const auto cc = f.eventsOfKind (0xb0);
    ASSERT_EQ (cc.size(), 1u);
    EXPECT_EQ (cc[0].bytes, (std::vector<int> { 0xb2, 1, 76 }));     // 0.6
    ASSERT_EQ (f.eventsOfKind (0xd0).size(), 1u);
    EXPECT_EQ (f.eventsOfKind (0xd0)[0].bytes, (std::vector<int> { 0xd2, 64 })); // 63.5: half away from zero
    ASSERT_EQ (f.eventsOfKind (0xe0).size(), 1u);
    // Bend 0.5 is 8192 + 4096 = 12288, or 0x3000: the low seven bits are 0x00, the high seven
    // 0x60.
    EXPECT_EQ (f.eventsOfKind (0xe0)[0].bytes, (std::vector<int> { 0xe2, 0x00, 0x60 }));
}

TEST (MidiCtrlEffect, PitchBendEndsAndModulation)
{
    struct Case
    {
        float bend, modValue, modDepth;
        std::vector<int> bytes; // empty: nothing sent (unchanged from 0)
    };

    const Case cases[] {
        { 1.0f, 0, 0, { 0xe0, 0x7f, 0x7f } },      // 16384 limited
        { -1.0f, 0, 0, { 0xe0, 0x00, 0x00 } },
        { 0.0f, 0, 0, {} },                        // centre: not sent until it changes
        { 0.0f, 0.25f, 1.0f, { 0xe0, 0x00, 0x60 } }, // modulation counts double: 0.5
        { std::nanf (""), 0, 0, {} },              // NaN reads as 0: unchanged
        { 1.0e30f, 0, 0, { 0xe0, 0x7f, 0x7f } },
    };

    for (const auto& c : cases)
    {
        // A new rack per case, so each bend is compared with the initial 0 and not with the
        // previous case's value.
        ControllerRack f;
        f.set ("fx_midictrl_pb", c.bend);

        if (c.modDepth != 0.0f)
        {
            f.setSource (4, c.modValue);
            f.set ("fx_midictrl_pb_modsrc2", 4.0f);
            f.set ("fx_midictrl_pb_moddep2", c.modDepth);
        }

        f.block();
        const auto bends = f.eventsOfKind (0xe0);
        EXPECT_EQ (bends.empty() ? std::vector<int> {} : bends[0].bytes, c.bytes) << c.bend;
    }
}

TEST (MidiCtrlEffect, OffSendsNothingAndTheCountdownStandsStill)
{
    ControllerRack f;
    f.set ("fx_midictrl_mw", 0.5f);
    f.block();                       // ticks at 0; countdown 16
    f.set ("fx_midictrl_onoff", 0.0f);
    f.set ("fx_midictrl_mw", 0.7f);
    f.blocks (5);
    EXPECT_EQ (f.modWheelSamples().size(), 1u);

    f.set ("fx_midictrl_onoff", 1.0f);
    f.block();
    // The five silent blocks leave the countdown at 16, so the tick falls 16 samples into this
    // block; f.now already stands at the block's end.
    EXPECT_EQ (f.modWheelSamples().back(), f.now - 512 + 16);
}

TEST (MidiCtrlEffect, ResetSendsNonZeroValuesAgainAtOnce)
{
    ControllerRack f;
    f.set ("fx_midictrl_mw", 0.5f);
    f.blocks (3);
    f.rack.reset();
    f.block();
    // Without the reset the next tick would come at 1584 and send nothing, as 0.5 had already gone
    // out at 0.
    EXPECT_EQ (f.modWheelSamples(), (std::vector<juce::int64> { 0, 1536 }));
}

TEST (CcEffect, TargetsSendTheirControllers)
{
    ControllerRack f ("MIDIFX:90");
    // Targets count from 1, with 0 as off: target 1 is controller 0 and target 128 is controller
    // 127.
    f.set ("fx_ccctrl_target1", 1.0f);
    f.set ("fx_ccctrl_val1", 1.0f);
    f.set ("fx_ccctrl_target2", 128.0f);
    f.set ("fx_ccctrl_val2", 0.5f);
    f.set ("fx_ccctrl_val2min", 0.2f);
    f.set ("fx_ccctrl_val2max", 0.5f);
    f.set ("fx_ccctrl_target3", 0.0f); // off: nothing, whatever its value
    f.set ("fx_ccctrl_val3", 1.0f);
    f.set ("fx_ccctrl_target4", 1.0e30f);
    f.set ("fx_ccctrl_val4", std::nanf (""));
    f.set ("fx_ccctrl_target5", 1.0e30f);
    f.set ("fx_ccctrl_val5", 0.25f);
    f.blocks (3);

    // Slot 4 (a NaN value) reads its value as 0: unchanged, never sent. Slot 5's huge target
    // still names a controller 0..127.
    const auto cc = f.eventsOfKind (0xb0);
    ASSERT_EQ (cc.size(), 3u);
    EXPECT_EQ (cc[0].bytes, (std::vector<int> { 0xb0, 0, 127 }));
    EXPECT_EQ (cc[1].bytes, (std::vector<int> { 0xb0, 127, 51 }));  // 0.2 + 0.8 x 0.5 x 0.5 = 0.4
    EXPECT_EQ (cc[2].bytes[2], 32);
}

TEST (CcEffect, ModulatedSlotFollowsItsSourceAtTheFirstNote)
{
    ControllerRack f ("MIDIFX:90");
    f.set ("fx_ccctrl_target1", 11.0f);
    f.set ("fx_ccctrl_val1_modsrc1", 12.0f);
    f.set ("fx_ccctrl_val1_moddep1", 1.0f);

    auto* channel = f.mod.getWritePointer (11);
    juce::FloatVectorOperations::fill (channel, 0.25f, 512);
    // 0.5 x 127 = 63.5 gives byte 64; reading the 0.25 around this sample would give 32.
    channel[200] = 0.5f;

    f.block ({ note (200, 60) });
    const auto cc = f.eventsOfKind (0xb0);
    ASSERT_EQ (cc.size(), 1u);
    EXPECT_EQ (cc[0].bytes, (std::vector<int> { 0xb0, 10, 64 })); // read at sample 200
}

TEST (ControllerEffects, BothTickOncePerBlockHoweverManyPassesAndPlacings)
{
    ControllerRack f ("MIDIFX:80 90 80 90");
    f.set ("fx_ccctrl_target1", 3.0f);

    for (int b = 0; b < 3; ++b)
    {
        f.set ("fx_midictrl_mw", 0.1f * (float) (b + 1));
        f.set ("fx_ccctrl_val1", 0.1f * (float) (b + 1));
        // Two passes with both effects placed twice give four chances to tick. A countdown
        // advanced more than once per block would move the later ticks off 528 and 1056.
        f.passes ({ { note (10, 60) }, { note (300, 62) } });
    }

    std::vector<std::pair<juce::int64, int>> controllers;

    for (const auto& e : f.eventsOfKind (0xb0))
        controllers.push_back ({ e.sample, e.bytes[1] });

    EXPECT_EQ (controllers, (std::vector<std::pair<juce::int64, int>> { { 0, 1 }, { 0, 2 }, { 528, 1 }, { 528, 2 }, { 1056, 1 }, { 1056, 2 } }));
}

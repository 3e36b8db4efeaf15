/*
 * Drives the handler as a block of audio does: beginBlock, reads through the sources, endBlock, at
 * 48 kHz and up to 512 samples. The tests change the shared records between blocks, then look at
 * the channels or the display values. Two longer comparisons run handlers with equal settings and
 * seeds side by side: one read in every block against one read only in some, and four units
 * together against each alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "ModEngineTestHelpers.h"
#include "common/ModSourceBuffer.h"
#include "modulation/KovaQuilt2_ModHandler.h"

// The handler runs each unit's chosen engine into its channel, zero for a unit that is off, the
// macros into channels 4-11, and publishes one display level per unit every 40 ms of audio.
namespace
{
    struct HandlerFixture : public ::testing::Test
    {
        modtest::Records records;
        KovaQuilt2_ModHandler handler { records.group };
        ModSourceBuffer sources;

        void SetUp() override
        {
            sources.prepare (512);
            handler.prepare ({ 48000.0, 512, 2 });
            handler.seedRandom (5);
            // Channel 0 starts out non-zero, so a test that finds 0 there has seen the handler's
            // work and not an untouched buffer.
            juce::FloatVectorOperations::fill (sources.getBuffer().getWritePointer (0), 0.5f, 512);
        }

        /** One block in which every channel is read, as when every source is routed. */
        void render (int n = 512, float ppq = 0.0f)
        {
            handler.beginBlock (sources, ppq, true, -1, false, n);

            // One read per channel is enough for the whole block: the tests go on to take the
            // other samples with getSample.
            for (int channel = 0; channel < ModSourceBuffer::numChannels; ++channel)
                sources.valueAt (channel, 0);

            handler.endBlock (sources);
        }

        float sample (int channel, int i) { return sources.getSample (channel, i); }

        bool channelIs (int channel, float value, int n = 512)
        {
            for (int i = 0; i < n; ++i)
                if (sample (channel, i) != value)
                    return false;

            return true;
        }
    };
}

TEST_F (HandlerFixture, AUnitSwitchedOffReadsExactlyZeroWhateverItsType)
{
    records.lfo[0].width = 0.0f; // an LFO at a constant 0.5 while on

    for (int type = 0; type < 5; ++type)
    {
        records.units.type[0] = type;
        records.units.on[0] = false;
        render();
        EXPECT_TRUE (channelIs (0, 0.0f)) << type;
    }

    records.units.type[0] = 0;
    records.units.on[0] = true;
    render();
    EXPECT_TRUE (channelIs (0, 0.5f));
}

TEST_F (HandlerFixture, UnitsTwoToFourFillTheirChannelsWhenSwitchedOn)
{
    for (size_t i = 1; i < 4; ++i)
    {
        records.lfo[i].width = 0.0f;
        records.lfo[i].offset = 0.1f * (float) i; // 0.6, 0.7, 0.8
    }

    render();
    EXPECT_TRUE (channelIs (1, 0.0f) && channelIs (2, 0.0f) && channelIs (3, 0.0f));

    for (size_t i = 1; i < 4; ++i)
        records.units.on[i] = true;

    render();

    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR (sample (i, 100), 0.5f + 0.1f * (float) i, 1.0e-6f);
}

TEST_F (HandlerFixture, TheTypePicksTheEngineFromTheNextBlockAndOthersStandStill)
{
    records.lfo[0].width = 1.0f;
    records.lfo[0].rate = 1.0f;
    render();
    // Kept to show whether the LFO runs: if its displayed phase is the same after a block of the
    // envelope, the LFO was not advanced.
    const auto lfoPhase = records.lfo[0].phaseDisplay.load();

    records.units.type[0] = 3; // the envelope, all zeros until a table arrives
    render();
    EXPECT_TRUE (channelIs (0, 0.0f));
    EXPECT_EQ (records.lfo[0].phaseDisplay.load(), lfoPhase) << "the LFO's phase stood still";

    records.units.type[0] = 17; // out of range: the last engine (sample-and-hold)
    render();
    EXPECT_FALSE (channelIs (0, 0.0f));
}

TEST_F (HandlerFixture, MacrosFillChannelsFourToEleven)
{
    // Macro index m fills channel 4 + m: 7 goes to 11 and 4 to 8. Both are switches, at 1 from the
    // first sample; a gliding macro would fail a check over the whole block.
    records.macros.value[7] = 1.0f;
    records.macros.value[4] = 1.0f;
    render();
    EXPECT_TRUE (channelIs (11, 1.0f));
    EXPECT_TRUE (channelIs (8, 1.0f));
    EXPECT_TRUE (channelIs (4, 0.0f));
}

TEST_F (HandlerFixture, DisplayIsRepublishedEveryFourthBlockOf512)
{
    // 40 ms at 48 kHz are 1920 samples, and the hold is one less. Three blocks make 1536 samples,
    // too few, and four make 2048, so one block in four publishes and 16 blocks give 4.
    EXPECT_EQ (handler.getDisplayHold(), 1919);
    records.display.shown = true;
    records.lfo[0].width = 0.0f;
    records.units.on[0] = false;
    int publications = 0;
    // Lies below every level expected here, so the first block counts as a publication. Later ones
    // can be counted by a change of value only because each differs slightly from the last, even
    // when the level stays the same.
    float last = -1.0f;

    for (int block = 0; block < 16; ++block)
    {
        render();
        const auto now = records.display.values[0].load();

        if (now != last)
            ++publications;

        last = now;
        EXPECT_GE (now, 0.0f);
        EXPECT_LT (now, 1.0e-7f) << "an off unit publishes a value near, but not exactly, 0";
    }

    EXPECT_EQ (publications, 4);
}

TEST_F (HandlerFixture, NothingIsPublishedWhileNoDisplayShowsTheLevels)
{
    // A marker that stays only if nothing is published: 16 blocks are 8192 samples, over four
    // times the hold, with shown left at its default.
    records.display.values[0] = -1.0f;

    for (int block = 0; block < 16; ++block)
        render();

    EXPECT_EQ (records.display.values[0].load(), -1.0f);
}

namespace
{
    /** Unit 1 (in the given type) read only in some blocks of a run, against the same unit read
        in every block: wherever the first is read it holds the same values. */
    void expectUnreadBlocksKeepTheUnitInStep (int type, const std::function<void (modtest::Records&)>& configure)
    {
        modtest::Records everyRecords, someRecords;
        KovaQuilt2_ModHandler every { everyRecords.group }, some { someRecords.group };
        ModSourceBuffer everySources, someSources;

        for (auto* r : { &everyRecords, &someRecords })
        {
            r->units.type[0] = type;
            r->units.on[0] = true;
            configure (*r);
        }

        for (auto [handler, sources] : { std::pair { &every, &everySources }, std::pair { &some, &someSources } })
        {
            sources->prepare (512);
            handler->prepare ({ 48000.0, 512, 2 });
            // The same seed for both, so that a difference comes from the skipped reads and not
            // from the random draws.
            handler->seedRandom (7);
        }

        constexpr std::array<int, 4> sizes { 512, 37, 200, 64 };

        for (int block = 0; block < 60; ++block)
        {
            const auto n = sizes[(size_t) block % sizes.size()];
            const auto ppq = (float) block * 0.11f;
            // Four blocks go unread, then one is read, so the reads meet each of the 4 sizes in
            // turn: block 4 has 512 samples, block 9 has 37. From block 51 on, every block is
            // read, to show that the two stay together afterwards.
            const auto read = block % 5 == 4 || block > 50;
            every.beginBlock (everySources, ppq, true, -1, false, n);
            some.beginBlock (someSources, ppq, true, -1, false, n);
            everySources.valueAt (0, 0);

            for (int j = 0; read && j < n; ++j)
            {
                ASSERT_EQ (someSources.valueAt (0, j), everySources.getSample (0, j)) << "type " << type << ", block " << block << ", sample " << j;
            }

            every.endBlock (everySources);
            some.endBlock (someSources);
        }
    }
}

TEST (ModHandlerUnread, AUnitNobodyReadsStaysInStepWithOneReadEveryBlock)
{
    const auto none = [] (modtest::Records&) {};
    expectUnreadBlocksKeepTheUnitInStep (0, none);
    expectUnreadBlocksKeepTheUnitInStep (0, [] (modtest::Records& r) { r.lfo[0].sync = true; r.lfo[0].phase = 0.3f; r.lfo[0].wave = 4; });
    // Jitter and smoothing keep state from block to block, so an unread block must still advance
    // it or the next read would differ.
    expectUnreadBlocksKeepTheUnitInStep (0, [] (modtest::Records& r) { r.lfo[0].jitter = 0.5f; r.lfo[0].smooth = 0.4f; });

    for (int type = 1; type < 5; ++type)
        expectUnreadBlocksKeepTheUnitInStep (type, none);
}

TEST_F (HandlerFixture, AMacroAtRestIsOneConstantAndAGlideIsFilled)
{
    records.macros.value[0] = 0.25f;
    records.macros.value[5] = 1.0f;
    // Nothing calls valueAt here: the macros are in place after beginBlock and endBlock alone.
    handler.beginBlock (sources, 0.0f, true, -1, false, 512);
    handler.endBlock (sources);

    // Macro 1 glides over 479 samples, written sample by sample; macro 6 switched at once.
    EXPECT_GT (sample (4, 100), 0.0f);
    EXPECT_LT (sample (4, 100), 0.25f);
    // Clearing the samples tells the two kinds apart: a channel held as a constant still reads its
    // value, while one written sample by sample would now read 0.
    sources.getBuffer().clear();
    EXPECT_EQ (sample (9, 100), 1.0f) << "a switch is a constant, not written into the buffer";

    render();
    sources.getBuffer().clear();
    EXPECT_EQ (sample (4, 300), 0.25f) << "at rest, a constant";
}

TEST_F (HandlerFixture, AMacroMovedAfterBlocksAtRestGlidesOrSwitchesToItsNewValue)
{
    records.macros.value[0] = 0.25f;
    records.macros.value[5] = 1.0f;

    for (int block = 0; block < 3; ++block)
        render();

    EXPECT_TRUE (channelIs (4, 0.25f));
    EXPECT_TRUE (channelIs (9, 1.0f));

    records.macros.value[0] = 0.75f;
    records.macros.value[5] = 0.0f;
    render();
    // The glide moves from its very first sample, and 100 samples are well short of its 479.
    EXPECT_GT (sample (4, 0), 0.25f);
    EXPECT_LT (sample (4, 100), 0.75f);
    EXPECT_TRUE (channelIs (9, 0.0f));

    render();
    EXPECT_TRUE (channelIs (4, 0.75f));

    // A value that is not a number reads as 0, block after block.
    records.macros.value[5] = std::numeric_limits<float>::quiet_NaN();
    render();
    // NaN is unequal even to itself, so a plain comparison with the last value would see a move in
    // each block; the second block shows that the channel still reads 0.
    render();
    EXPECT_TRUE (channelIs (9, 0.0f));
}

namespace
{
    /** Two LFOs with jitter and smoothing (their own state from block to block), a step LFO and a
        probability LFO: engines that all write the handler's shared work channels. */
    void configureBusyUnits (modtest::Records& r, std::initializer_list<int> unitsOn)
    {
        constexpr std::array<int, ModulationRecords::numUnits> types { 0, 2, 1, 0 };

        for (int i = 0; i < ModulationRecords::numUnits; ++i)
        {
            r.units.type[(size_t) i] = types[(size_t) i];
            // All four units are configured whatever the list holds, and unitsOn alone decides
            // which run, so a lone unit has the same settings as in the full set.
            r.units.on[(size_t) i] = std::find (unitsOn.begin(), unitsOn.end(), i) != unitsOn.end();
            r.lfo[(size_t) i].width = 1.0f;
            r.lfo[(size_t) i].jitter = 0.3f + 0.2f * (float) i;
            r.lfo[(size_t) i].smooth = 0.2f;
            r.lfo[(size_t) i].rate = 0.7f;
        }

        for (int s = 0; s < StepLfoParams::numSteps; ++s)
        {
            // stepLfo[1] belongs to the second unit, the one of type 2. Waves 0 to 11 fill the
            // first twelve steps and 0 to 3 the rest.
            r.stepLfo[1].stepWave[(size_t) s] = s % 12;
            r.stepLfo[1].stepValue[(size_t) s] = (float) s / 15.0f;
            r.stepLfo[1].stepOn[(size_t) s] = 1.0f;
        }

        r.stepLfo[1].swing = 0.7f;
        r.stepLfo[1].speed = 3;
    }
}

TEST (ModHandlerScratch, UnitsSharingWorkChannelsPlayAsEachUnitAlone)
{
    // Each unit alone in a handler of its own, against all four in one handler whose engines
    // share their work channels; every unit is read in some blocks and skipped in others.
    modtest::Records allRecords;
    std::array<modtest::Records, ModulationRecords::numUnits> aloneRecords;
    configureBusyUnits (allRecords, { 0, 1, 2, 3 });

    for (int i = 0; i < ModulationRecords::numUnits; ++i)
        configureBusyUnits (aloneRecords[(size_t) i], { i });

    KovaQuilt2_ModHandler all { allRecords.group };
    ModSourceBuffer allSources;
    std::vector<std::unique_ptr<KovaQuilt2_ModHandler>> alone;
    std::array<ModSourceBuffer, ModulationRecords::numUnits> aloneSources;

    for (auto& r : aloneRecords)
        alone.push_back (std::make_unique<KovaQuilt2_ModHandler> (r.group));

    // h = 0 is the handler with all four units, h = 1 to 4 the lone ones at h - 1. They share one
    // seed, so the comparison also demands that a unit's random draws do not shift when other
    // units are on.
    for (int h = 0; h <= ModulationRecords::numUnits; ++h)
    {
        auto& handler = h == 0 ? all : *alone[(size_t) h - 1];
        auto& sources = h == 0 ? allSources : aloneSources[(size_t) h - 1];
        sources.prepare (512);
        handler.prepare ({ 48000.0, 512, 2 });
        handler.seedRandom (11);
    }

    constexpr std::array<int, 5> sizes { 512, 37, 200, 1, 333 };

    for (int block = 0; block < 40; ++block)
    {
        const auto n = sizes[(size_t) block % sizes.size()];
        const auto ppq = (float) block * 0.07f;
        all.beginBlock (allSources, ppq, true, -1, false, n);

        for (int i = 0; i < ModulationRecords::numUnits; ++i)
        {
            auto& handler = *alone[(size_t) i];
            auto& sources = aloneSources[(size_t) i];
            handler.beginBlock (sources, ppq, true, -1, false, n);

            // Each unit sits out one block in three, staggered by its index: block 0 skips units 0
            // and 3, block 1 skips unit 2 and block 2 skips unit 1, so the mix of units read keeps
            // changing.
            for (int j = 0; (block + i) % 3 != 0 && j < n; ++j)
            {
                ASSERT_EQ (allSources.valueAt (i, j), sources.valueAt (i, j)) << "unit " << i << ", block " << block << ", sample " << j;
            }

            handler.endBlock (sources);
        }

        // Ended only after the loop, since all four units are read from this handler between its
        // beginBlock and endBlock.
        all.endBlock (allSources);
    }
}

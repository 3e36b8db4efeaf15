// The notes and the source values of whole renders in which a modulation source is routed, for
// each kind of source, compared with the renders recorded in fixtures/routed-modulation.txt.
// Work on the modulation engines may change how the values are made, never what is played:
// every render must stay bit-identical.
//
// To record the table again (only when a change of what is played is intended):
//   KOVA_RECORD_ROUTED_FIXTURE=1 kova_tests --gtest_filter='RoutedModulationFixture*'

#include "engine/EngineHarnessSupport.h"

#include <cstring>

using namespace EngineHarness;

namespace
{
    const juce::File fixtureFile { juce::String (KOVA_TEST_FIXTURES) + "/routed-modulation.txt" };

    /** Block sizes the render cycles through: small, odd, the usual and the prepared largest. */
    constexpr std::array<int, 5> blockSizes { 512, 64, 1000, 4096, 37 };
    constexpr juce::int64 renderLength = samplesPerSixteenthAt120 * 16 * 6; // six bars

    struct RoutedCase
    {
        const char* name;
        int source;    // 1-based source index routed to every cell's pitch and to the shuffle
        std::vector<std::pair<const char*, float>> settings;
        bool glideMacroOne = false; // move macro 1 during the render
    };

    constexpr std::array<const char*, 8> waveCaseNames { "lfo wave 0", "lfo wave 1", "lfo wave 2", "lfo wave 3",
                                                         "lfo wave 4", "lfo wave 5", "lfo wave 6", "lfo wave 7" };

    std::vector<RoutedCase> routedCases()
    {
        std::vector<RoutedCase> cases;

        for (int wave = 0; wave < 8; ++wave)
            cases.push_back ({ waveCaseNames[(size_t) wave], 1, { { "mod1_lfo_wave", (float) wave }, { "mod1_lfo_rate", 0.62f } } });

        cases.push_back ({ "lfo synced, phase, inverted, squared", 1,
                           { { "mod1_lfo_sync", 1.0f }, { "mod1_lfo_rate", 0.4f }, { "mod1_lfo_ph", 0.3f },
                             { "mod1_lfo_inv", 1.0f }, { "mod1_lfo_squ", 1.0f } } });
        cases.push_back ({ "lfo saturated, jitter, smooth, width, offset", 1,
                           { { "mod1_lfo_wave", 2.0f }, { "mod1_lfo_sat", 1.0f }, { "mod1_lfo_jit", 0.4f },
                             { "mod1_lfo_smth", 0.3f }, { "mod1_lfo_wid", 0.7f }, { "mod1_lfo_offst", 0.6f } } });
        cases.push_back ({ "probability lfo", 1, { { "mod_unit1_type", 1.0f }, { "mod1_plfo_rate", 0.7f } } });
        cases.push_back ({ "step lfo", 1, { { "mod_unit1_type", 2.0f }, { "mod1_slfo_spd", 14.0f }, { "mod1_slfo_vl1", 0.9f },
                                        { "mod1_slfo_vl4", 0.5f }, { "mod1_slfo_vl7", 0.7f }, { "mod1_slfo_vl10", 0.3f },
                                        { "mod1_slfo_vl13", 1.0f }, { "mod1_slfo_w5", 3.0f } } });
        cases.push_back ({ "envelope", 1, { { "mod_unit1_type", 3.0f }, { "mod1_mpenv_frate", 0.7f } } });
        cases.push_back ({ "sample and hold", 1, { { "mod_unit1_type", 4.0f }, { "mod1_sah_dstrate", 0.7f } } });
        cases.push_back ({ "sample and hold smoothed", 1,
                           { { "mod_unit1_type", 4.0f }, { "mod1_sah_smth", 0.5f }, { "mod1_sah_srcsync", 1.0f } } });
        cases.push_back ({ "macro 1 gliding", 5, {}, true });
        cases.push_back ({ "macro 5 switching", 9, { { "mod_macro5", 1.0f } } });
        return cases;
    }

    /** FNV-1a over bytes, so that a whole render compares as one number. */
    struct Digest
    {
        juce::uint64 value = 14695981039346656037ull;

        void add (const void* data, size_t size) noexcept
        {
            for (size_t i = 0; i < size; ++i)
            {
                value ^= static_cast<const juce::uint8*> (data)[i];
                value *= 1099511628211ull;
            }
        }

        void add (float f) noexcept
        {
            juce::uint32 bits;
            std::memcpy (&bits, &f, sizeof bits);
            add (&bits, sizeof bits);
        }
    };

    juce::String render (const RoutedCase& c)
    {
        EngineHost h (4096);
        h.setPitches ({ 0, 2, 4, 5, 7, 9, 11 });

        for (int cell = 1; cell <= 7; ++cell)
        {
            const auto id = "hexa_pitch" + juce::String (cell);
            h.set (id + "_modsrc1", (float) c.source);
            h.set (id + "_moddep1", 0.8f);
        }

        h.set ("seq_shuffle_modsrc1", (float) c.source);
        h.set ("seq_shuffle_moddep1", 0.4f);

        for (const auto& [id, value] : c.settings)
            h.set (id, value);

        h.engine().getHexaEngine().setRandomSeed (11);
        h.engine().getModHandler().seedRandom (11);

        const auto channel = ModSourceBuffer::channelForSource (c.source);
        Digest notes, values;
        int numEvents = 0, numBlocks = 0;

        for (juce::int64 done = 0; done < renderLength; ++numBlocks)
        {
            if (c.glideMacroOne && numBlocks % 7 == 3)
                h.set ("mod_macro1", (float) ((numBlocks * 37) % 100) / 100.0f);

            const auto n = (int) juce::jmin ((juce::int64) blockSizes[(size_t) numBlocks % blockSizes.size()], renderLength - done);

            for (const auto& e : h.block (n))
            {
                notes.add (&e.sample, sizeof e.sample);
                notes.add (e.message.getRawData(), (size_t) e.message.getRawDataSize());
                ++numEvents;
            }

            const auto& sources = h.engine().getModSources();

            for (int j = 0; j < n; ++j)
                values.add (sources.getSample (channel, j));

            done += n;
        }

        return juce::String (c.name) + " | source " + juce::String (c.source) + " | events " + juce::String (numEvents)
               + " | notes " + juce::String::toHexString ((juce::int64) notes.value)
               + " | values " + juce::String::toHexString ((juce::int64) values.value);
    }

    juce::StringArray renderAll()
    {
        juce::StringArray lines;

        for (const auto& c : routedCases())
            lines.add (render (c));

        return lines;
    }
}

TEST (RoutedModulationFixture, EveryRoutedSourcePlaysAndReadsAsRecorded)
{
    const auto lines = renderAll();

    if (juce::SystemStats::getEnvironmentVariable ("KOVA_RECORD_ROUTED_FIXTURE", {}).isNotEmpty())
    {
        ASSERT_TRUE (fixtureFile.replaceWithText (lines.joinIntoString ("\n") + "\n"));
        GTEST_SKIP() << "recorded " << fixtureFile.getFullPathName();
    }

    juce::StringArray recorded;
    recorded.addLines (fixtureFile.loadFileAsString());
    recorded.removeEmptyStrings();
    ASSERT_EQ (recorded.size(), lines.size()) << fixtureFile.getFullPathName();

    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (lines[i], recorded[i]);

    // The cases differ from one another, so a source that stopped being read would show.
    juce::StringArray distinctNotes;

    for (const auto& line : lines)
        distinctNotes.addIfNotAlreadyThere (line.fromFirstOccurrenceOf ("| notes ", false, false).upToFirstOccurrenceOf (" |", false, false));

    EXPECT_GT (distinctNotes.size(), lines.size() / 2);
}

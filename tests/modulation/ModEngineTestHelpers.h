#pragma once

#include <vector>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/ModulationRecords.h"

namespace modtest
{
    constexpr double sampleRate = 48000.0;

    /** The processor's modulation records with their ids bound, for engines built without a processor. */
    struct Records
    {
        Records()
        {
            units.buildIds();
            macros.buildIds();

            for (int i = 0; i < ModulationRecords::numUnits; ++i)
            {
                lfo[(size_t) i].buildIds (i);
                probLfo[(size_t) i].buildIds (i);
                stepLfo[(size_t) i].buildIds (i);
                envelope[(size_t) i].buildIds (i);
                sampleAndHold[(size_t) i].buildIds (i);
            }
        }

        ModUnitParams units;
        std::array<LfoParams, 4> lfo;
        std::array<ProbLfoParams, 4> probLfo;
        std::array<StepLfoParams, 4> stepLfo;
        std::array<MpeEnvParams, 4> envelope;
        std::array<SahParams, 4> sampleAndHold;
        MacroParams macros;
        ModDisplayValues display;

        ModulationRecords group { units, lfo, probLfo, stepLfo, envelope, sampleAndHold, macros, display };
    };

    /** Prepares an engine at 48 kHz for blocks of up to maxBlock samples. */
    inline void prepare (KovaMod2_EngineBase& engine, int maxBlock = 512, double rate = sampleRate)
    {
        engine.prepare ({ rate, (juce::uint32) maxBlock, 1 });
    }

    /** One block of an engine's output (the channel starts at -1, so unwritten samples show). */
    inline std::vector<float> run (KovaMod2_EngineBase& engine, int n, float ppq = 0.0f, bool playing = true,
                                   int loopRestart = -1, bool loopPending = false)
    {
        std::vector<float> out ((size_t) n, -1.0f);
        float* channels[] { out.data() };
        engine.generate (juce::dsp::AudioBlock<float> (channels, 1, (size_t) n), ppq, playing, loopRestart, loopPending, n);
        return out;
    }

    /** numBlocks blocks in a row, concatenated, with the host position following the blocks. */
    inline std::vector<float> runBlocks (KovaMod2_EngineBase& engine, int numBlocks, int n, float bpm = 120.0f,
                                         float startPpq = 0.0f)
    {
        std::vector<float> all;

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto ppq = startPpq + (float) ((double) b * n / sampleRate * bpm / 60.0);
            const auto block = run (engine, n, ppq);
            all.insert (all.end(), block.begin(), block.end());
        }

        return all;
    }
}

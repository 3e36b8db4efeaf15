/*
 * Holds one engine per modulator kind and hands each block to the one the type selects, either to
 * fill a channel (generate) or only to keep its state moving (advance). All engines work in one
 * scratch, the unit's own until shareScratch replaces it. prepare sizes that scratch and has to
 * run after any sharing and before the first block.
 */
#include "modulation/KovaQuilt2_ModUnitEngine.h"

#include "modulation/KovaMod_LfoEngine.h"
#include "modulation/KovaMod_MpeEngine.h"
#include "modulation/KovaMod_ProbLfoEngine.h"
#include "modulation/KovaMod_SahEngine.h"
#include "modulation/KovaMod_StepLfoEngine.h"

namespace
{
    constexpr int stepLfoIndex = (int) ModUnitParams::Type::stepLfo;
}

KovaQuilt2_ModUnitEngine::KovaQuilt2_ModUnitEngine (int unit, const ModulationRecords& records)
{
    const auto i = (size_t) unit;
    // The index is the type number that getEngine looks up, so this order must match the stored
    // types.
    engines[0] = std::make_unique<KovaMod_LfoEngine> (records.lfo[i], unit);
    engines[1] = std::make_unique<KovaMod_ProbLfoEngine> (records.probLfo[i], unit);
    engines[2] = std::make_unique<KovaMod_StepLfoEngine> (records.stepLfo[i], unit);
    engines[3] = std::make_unique<KovaMod_MpeEngine> (records.envelope[i], unit);
    engines[4] = std::make_unique<KovaMod_SahEngine> (records.sampleAndHold[i], unit);
    shareScratch (ownScratch);
}

void KovaQuilt2_ModUnitEngine::shareScratch (ModScratch& shared) noexcept
{
    scratch = &shared;

    for (auto& engine : engines)
        engine->shareScratch (&shared);
}

void KovaQuilt2_ModUnitEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    setup = spec;
    unreadChannel = 0;

    for (auto& engine : engines)
    {
        // Ends as the largest float need of the five, which is the first index above all their
        // channels. Needs of 0, 2 and 1 give channel 2, and three channels are reserved below.
        unreadChannel = juce::jmax (unreadChannel, engine->scratchNeeds().floatChannels);
        engine->prepare (spec);
    }

    scratch->reserve ({ unreadChannel + 1, 0 }, (int) spec.maximumBlockSize);
}

void KovaQuilt2_ModUnitEngine::reset()
{
    engines[(size_t) stepLfoIndex]->reset();
}

void KovaQuilt2_ModUnitEngine::setBpm (float bpm) noexcept
{
    for (auto& engine : engines)
        engine->setBpm (bpm);
}

void KovaQuilt2_ModUnitEngine::generate (int type, juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                         int loopRestartSample, bool loopPending, int numSamples) noexcept
{
    getEngine (type).generate (output, ppq, playing, loopRestartSample, loopPending, numSamples);
}

void KovaQuilt2_ModUnitEngine::advance (int type, float ppq, bool playing, int loopRestartSample, bool loopPending,
                                        int numSamples) noexcept
{
    auto& engine = getEngine (type);

    // A false result means the engine could not skip the block, so it is generated in full to
    // bring its state to the same place.
    if (! engine.advanceUnread (ppq, playing, loopRestartSample, loopPending, numSamples))
        generateUnread (engine, ppq, playing, loopRestartSample, loopPending, numSamples);
}

void KovaQuilt2_ModUnitEngine::generateUnread (KovaMod2_EngineBase& engine, float ppq, bool playing, int loopRestartSample,
                                               bool loopPending, int numSamples) noexcept
{
    auto* unread = scratch->floats (unreadChannel);
    // The view is limited to the scratch's channel length, while the engine still receives the
    // caller's numSamples.
    const auto length = juce::jmin (juce::jmax (numSamples, 0), scratch->getBlockSize());
    engine.generate (juce::dsp::AudioBlock<float> (&unread, 1, (size_t) length), ppq, playing, loopRestartSample,
                     loopPending, numSamples);
}

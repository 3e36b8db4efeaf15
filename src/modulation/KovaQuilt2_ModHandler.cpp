#include "modulation/KovaQuilt2_ModHandler.h"

namespace
{
    constexpr float displaySeconds = 0.04f;
    constexpr float displayNudge = 1.0e-7f; // makes every publication differ from the last
}

KovaQuilt2_ModHandler::KovaQuilt2_ModHandler (const ModulationRecords& r)
    : records (r), macros (r.macros)
{
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i] = std::make_unique<KovaQuilt2_ModUnitEngine> (i, r);

    random.setSeedRandomly();
}

void KovaQuilt2_ModHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    setup = spec;

    for (auto& unit : units)
        unit->prepare (spec);

    macros.prepare (spec);
    displayHold = (int) (spec.sampleRate * (double) displaySeconds);
}

void KovaQuilt2_ModHandler::reset()
{
    for (auto& unit : units)
        unit->reset();
}

void KovaQuilt2_ModHandler::setBpm (double bpm) noexcept
{
    for (auto& unit : units)
        unit->setBpm ((float) bpm);
}

void KovaQuilt2_ModHandler::seedRandom (juce::int64 seed) noexcept
{
    random.setSeed (seed);

    for (auto& unit : units)
        for (int type = 0; type < KovaQuilt2_ModUnitEngine::numEngines; ++type)
            unit->getEngine (type).seedRandom (seed + type);
}

void KovaQuilt2_ModHandler::renderBlock (juce::dsp::AudioBlock<float> sources, float position, bool playing,
                                         int loopIndex, bool loopEndArmed, int numSamples) noexcept
{
    jassert ((size_t) numSamples <= sources.getNumSamples());
    numSamples = juce::jlimit (0, juce::jmin ((int) sources.getNumSamples(), (int) setup.maximumBlockSize), numSamples);

    if (numSamples == 0 || sources.getNumChannels() < (size_t) ModSourceBuffer::numChannels)
        return;

    auto view = sources.getSubBlock (0, (size_t) numSamples);

    for (int i = 0; i < numUnits; ++i)
    {
        auto channel = view.getSingleChannelBlock ((size_t) i);

        if (records.units.on[(size_t) i].load())
            units[(size_t) i]->generate (records.units.type[(size_t) i].load(), channel, position, playing,
                                         loopIndex, loopEndArmed, numSamples);
        else
            channel.clear();
    }

    macros.generate (view.getSubsetChannelBlock ((size_t) numUnits, (size_t) MacroParams::numMacros),
                     position, playing, loopIndex, loopEndArmed, numSamples);
    publishDisplay (view, numSamples);
}

void KovaQuilt2_ModHandler::publishDisplay (juce::dsp::AudioBlock<float> sources, int numSamples) noexcept
{
    displayCountdown -= numSamples;

    if (displayCountdown > 0)
        return;

    const auto nudge = random.nextFloat() * displayNudge;

    for (int i = 0; i < numUnits; ++i)
    {
        const auto highest = juce::FloatVectorOperations::findMaximum (sources.getChannelPointer ((size_t) i), numSamples);
        records.display.values[(size_t) i].exchange (juce::jlimit (0.0f, 1.0f, highest + nudge));
    }

    displayCountdown = displayHold;
}

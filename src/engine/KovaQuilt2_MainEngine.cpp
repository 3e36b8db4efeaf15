#include "engine/KovaQuilt2_MainEngine.h"

void KovaQuilt2_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    reset();
}

void KovaQuilt2_MainEngine::reset()
{
}

void KovaQuilt2_MainEngine::renderBlock (const juce::MidiBuffer&,
                                         juce::MidiBuffer&,
                                         const juce::Array<MidiMapEvent>&,
                                         int numSamples,
                                         const juce::Optional<juce::AudioPlayHead::PositionInfo>&) noexcept
{
    jassert (numSamples <= (int) spec.maximumBlockSize);
    juce::ignoreUnused (numSamples);
}

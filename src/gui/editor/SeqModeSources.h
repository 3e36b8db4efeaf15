#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class EuclidParams;
class LfoParams;
class ProbLfoParams;
class StepLfoParams;
class MpeEnvParams;
class SahParams;
struct ModDisplayValues;

/** What the sequencer-mode panel and its children work on, handed down unchanged from the
    processor: the parameters, the shared trees, the engine's Values and the records. */
struct SeqModeSources
{
    juce::AudioProcessorValueTreeState& state;
    juce::ValueTree uiState;
    int colourScheme = 1;
    juce::Value& enginePosition;   // the playing Hexa cell, -1 none
    juce::Value& chainerPosition;  // the snapshot chainer's step, -1 none
    juce::ValueTree midiMapState;
    EuclidParams* euclid = nullptr;
    ModDisplayValues* modDisplay = nullptr;
    LfoParams* lfo = nullptr;
    ProbLfoParams* probLfo = nullptr;
    StepLfoParams* stepLfo = nullptr;
    MpeEnvParams* mpeEnv = nullptr;
    SahParams* sah = nullptr;
};

#pragma once

#include "engine/KovaSeqEngBase.h"
#include "engine/sequencers/AcidParams.h"
#include "engine/sequencers/DarkParams.h"
#include "engine/sequencers/EuclidParams.h"
#include "engine/sequencers/M5816Params.h"
#include "engine/sequencers/Step16Params.h"

/** A sequencer engine that the main engine builds, prepares, resets and hands the modulation
    buffer to, but does not step in this edition: its step adds nothing.
    [audio thread, except construction] */
template <typename ParamsType>
class KovaQuilt2_ParkedSeqEngine : public KovaSeqEngBase
{
public:
    explicit KovaQuilt2_ParkedSeqEngine (ParamsType& stateToRead) noexcept : state (stateToRead) {}

    void prepare (const juce::dsp::ProcessSpec& newSetup) override { setup = newSetup; }
    void reset() override {}

    void setModulationBlock (juce::dsp::AudioBlock<float> block) override { modulationBlock = block; }

    void step (const SeqStepContext&, SeqStepResult&) override {}

private:
    ParamsType& state;
    juce::dsp::AudioBlock<float> modulationBlock;
};

using KovaQuilt2_AcidEngine = KovaQuilt2_ParkedSeqEngine<AcidParams>;
using KovaQuilt2_DarkEngine = KovaQuilt2_ParkedSeqEngine<DarkParams>;
using KovaQuilt2_M5816Engine = KovaQuilt2_ParkedSeqEngine<M5816Params>;
using KovaQuilt2_Step16Engine = KovaQuilt2_ParkedSeqEngine<Step16Params>;
using KovaQuilt2_EuclidEngine = KovaQuilt2_ParkedSeqEngine<EuclidParams>;

#pragma once

#include <array>
#include <memory>

#include "common/KovaProcBase.h"
#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/ModScratch.h"
#include "modulation/ModulationRecords.h"

/** One modulation unit: one engine of every modulator kind, in the fixed order LFO, probability
    LFO, step LFO, envelope, sample-and-hold; the unit's type picks the one that runs each block,
    the others stand still. [audio thread, except construction and prepare] */
class KovaQuilt2_ModUnitEngine : public KovaProcBase
{
public:
    static constexpr int numEngines = 5;

    KovaQuilt2_ModUnitEngine (int unitIndex, const ModulationRecords& records);

    /** Makes the unit and its engines work in scratch (owned by the caller, alive as long as the
        unit) instead of in the unit's own; for units that never run at the same time. Takes effect
        with the next prepare. */
    void shareScratch (ModScratch& scratch) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Only the step LFO restarts; the other engines keep their state. */
    void reset() override;

    void setBpm (float bpm) noexcept;

    /** Runs the engine of type (limited to 0..4) over the view. */
    void generate (int type, juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept;

    /** Moves the engine of type on over a block nobody reads, exactly as generate would. */
    void advance (int type, float ppq, bool playing, int loopRestartSample, bool loopPending, int numSamples) noexcept;

    KovaMod2_EngineBase& getEngine (int type) noexcept { return *engines[(size_t) juce::jlimit (0, numEngines - 1, type)]; }

private:
    /** The engine's block written where nobody reads it: for engines that cannot skip a block. */
    void generateUnread (KovaMod2_EngineBase& engine, float ppq, bool playing, int loopRestartSample, bool loopPending,
                         int numSamples) noexcept;

    std::array<std::unique_ptr<KovaMod2_EngineBase>, numEngines> engines;
    ModScratch ownScratch;
    ModScratch* scratch = &ownScratch; // the engines' work channels
    int unreadChannel = 0; // the scratch channel above every engine's, where an engine that cannot skip writes a block nobody reads
};

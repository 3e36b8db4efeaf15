#pragma once

#include <array>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/MpeEnvParams.h"
#include "modulation/PhaseRamp.h"

/** The envelope of a modulation unit (type 3): plays the drawn 1024-point envelope of its
    MpeEnvParams as a repeating cycle at a free or tempo-synced speed, and publishes its play
    position about every 1000 samples through the record's atomic. */
class KovaMod_MpeEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int tableSize = MpeEnvParams::tableSize;
    static constexpr int displayInterval = 1000;
    static constexpr float maxSyncStep = 27.0f;

    KovaMod_MpeEngine (MpeEnvParams& record, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void buildWaveTables() override;
    void syncPhaseToPpq (float ppq) noexcept override;
    void setBpm (float bpm) noexcept override;
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;
    bool advanceUnread (float ppq, bool playing, int loopRestartSample, bool loopPending, int numSamples) noexcept override;
    /** The phases of the block. */
    ModScratch::Needs scratchNeeds() const noexcept override { return { 1, 0 }; }

    float getRate() const noexcept { return ramp.getTargetRate(); }
    float getPhase() const noexcept { return ramp.phase; }

private:
    void updateRate() noexcept;
    /** A block's start: the new table if one came, the rate and the sync. */
    void moveClock (float ppq, bool playing) noexcept;
    void countDisplay (int numSamples) noexcept;

    MpeEnvParams& params;
    PhaseRamp<float> ramp;
    const MpeEnvParams::Table* playTable = nullptr; // the record's table that plays, taken at each block's start (before any read)
    float freeRate = 0.5f;
    float syncFraction = 0.5f;
    float tempo = 120.0f;
    int displayCountdown = 0;
};

#pragma once

#include <array>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/KovaMod_LfoEngine.h"
#include "modulation/PhaseRamp.h"
#include "modulation/ProbLfoParams.h"

/** The probability LFO of a modulation unit (type 1): at every cycle it draws which of eight
    shapes to play from the user's weights, and optionally the cycle's rate and start phase from
    ranges. Reads its unit's ProbLfoParams every block and publishes the block's highest output
    through the record's atomic. */
class KovaMod_ProbLfoEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int numShapes = KovaMod_LfoEngine::numWaves;
    static constexpr int randomLevelShape = 7; // the four-level staircase; its first block may play a random level

    KovaMod_ProbLfoEngine (ProbLfoParams& record, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void buildWaveTables() override;
    void syncPhaseToPpq (float ppq) noexcept override;
    void setBpm (float bpm) noexcept override;
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;

    /** The phases of the block. */
    ModScratch::Needs scratchNeeds() const noexcept override { return { 1, 0 }; }

    /** The weighted draw: weight i counts as int (weight * 100); all 0 draws uniformly. */
    int pickShape() noexcept;

    int getShapeIndex() const noexcept { return shapeIndex; }
    float getRate() const noexcept { return ramp.getTargetRate(); }
    float getPhaseOffset() const noexcept { return ramp.phaseOffset; }

private:
    void updateRate() noexcept;
    void randomRate() noexcept;
    float randomPhase() noexcept;
    void startCycle() noexcept;
    void renderCycleStart (float* y, int n) noexcept;
    float rangeChoiceHz (float choice) const noexcept;

    ProbLfoParams& params;
    std::array<const ShapeTable*, numShapes> shapes {};
    PhaseRamp<float> ramp;
    std::array<int, numShapes> weights;

    int shapeIndex = -1;
    float randomLevel = 0.0f;
    float previousPhase = 1.0f;

    // The rate choice drawn for this cycle while the rate range is on (-1: none), kept so that a
    // tempo change maps it again; and whether the tempo changed since the last block.
    float drawnRateChoice = -1.0f;
    bool tempoChanged = false;
};

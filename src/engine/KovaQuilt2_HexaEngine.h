#pragma once

#include <array>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/HexaParams.h"
#include "engine/KovaSeqEngBase.h"
#include "common/NoteEvent.h"
#include "engine/SeqCtrlParams.h"

/** The Hexa sequencer: a weighted random walk over seven pitch cells, cell 0 in the centre
    and cells 1..6 around it clockwise from the top. Every fired step moves the walk, publishes
    the new cell, decides by the trigger probability whether the step sounds and, if it does,
    builds one note from the cell's pitch, a weighted octave, the common velocity, gate, accent
    and pitch-shift controls and the slur and accent probabilities.

    Constructed on the message thread; prepare, reset, setModulationBlock and step run on the
    audio thread and neither allocate nor lock. Reads its HexaParams, never writes them.
*/
class KovaQuilt2_HexaEngine : public KovaSeqEngBase
{
public:
    explicit KovaQuilt2_HexaEngine (HexaParams& params);
    ~KovaQuilt2_HexaEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& newSetup) override;

    /** Forgets the cell (the next fired step starts at the centre) and reseeds the generator. */
    void reset() override;

    /** Appends exactly one NoteEvent (a note or the rest event) to result.out and publishes the
        cell it moved to. Uses trigger, samplesPerTick, stepTicks, sampleOffset, stepCounter,
        resetCount, snapshot, ctrl and numSamples of the context; ignores stepIndex and
        cycleCount; never changes result.trigger, result.sampleOffset or result.noAdvance. */
    void step (const SeqStepContext& context, SeqStepResult& result) override;

    void setModulationBlock (ModSourceView block) override;

    /** Seeds the walk's generator, so that a walk can be reproduced (tests, benchmarks).
        reset() and a reset-count restart reseed it randomly again. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    static constexpr int numCells = HexaSnapshot::numCells;
    static constexpr int centreCell = 0;
    static constexpr int noCell = -1;
    static constexpr int baseNote = 48;

private:
    /** Weight lists, sized for the longest group (the seven centre steps). */
    using Weights = std::array<int, HexaSnapshot::numCenterStepActs>;

    enum class WeightKind
    {
        stepAct,
        centerStepAct,
        stepOct
    };

    /** The per-step values that modulation and the accent and slur draws can change. */
    struct StepValues
    {
        double velocity = 0.0;
        double gate = 0.0;
        double accent = 0.0;
        double pitchShift = 0.0;
        double pitch = 0.0;
        double accentProb = 0.0;
        double slurProb = 0.0;
    };

    void loadWeights (const HexaSnapshot& snap) noexcept;
    int chooseNextCell (const HexaSnapshot& snap, int sample) noexcept;
    Weights modulatedWeights (const HexaSnapshot& snap, WeightKind kind, int sample) const noexcept;
    void modulateStepValues (const HexaSnapshot& snap, const SeqCtrlSnapshot& ctrl,
                             StepValues& values, int sample) noexcept;

    /** Everything after the trigger: the step values, the octave, gate and velocity; the rest
        event when the velocity or the length comes to nothing. */
    NoteEvent makeNote (const HexaSnapshot& snap, const SeqCtrlSnapshot& ctrl, int sample,
                        double stepSamples, int sampleOffset) noexcept;

    bool triggerSounds (const HexaSnapshot& snap) noexcept;
    int chooseOctave (const HexaSnapshot& snap, int sample) noexcept;
    int weightedChoice (const Weights& weights, int count) noexcept;
    bool decideProbability (double probability) noexcept;

    double amount (int source1, double depth1, int source2, double depth2, int sample) const noexcept;

    HexaParams& params;
    int currentCell = noCell;

    Weights stepActWeights {};
    Weights centerStepWeights {};
    Weights stepOctWeights {};

    /** The whole ModSourceBuffer as handed over by the main engine. */
    ModSourceView modBlock;
    /** modBlock cut to the current block's length; set at the start of every fired step. */
    ModSourceView modView;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_HexaEngine)
};

#pragma once

#include <atomic>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "common/KovaProcBase.h"
#include "common/NoteEvent.h"

struct SeqCtrlSnapshot;

/** Base of every sequencer engine. The main engine holds the engines in one owning array
    and drives them through prepare, reset, setModulationBlock and step, all on the audio
    thread (prepare also from the message thread while the host prepares playback).
*/
class KovaSeqEngBase : public KovaProcBase
{
public:
    KovaSeqEngBase();
    ~KovaSeqEngBase() override = default;

    /** One step of the played engine; see the main engine for what it passes.
        out: the step's list, cleared before the call; append this step's events.
        trigger: true when the clock fired a step (an engine sounding a sub-step sets it).
        noAdvance: set when the sounded event does not advance the step counter.
        sampleOffset: first sample of the fired step, -1 when none; stamp it into the events.
        stepDisplay: where the engine publishes the step (or cell) the editor highlights; an
        atomic, because a juce::Value would post a message from the audio thread. */
    virtual void step (std::vector<NoteEvent>& out,
                       bool& trigger,
                       bool& noAdvance,
                       int stepIndex,
                       double samplesPerTick,
                       int cycleCount,
                       std::atomic<int>& stepDisplay,
                       double stepTicks,
                       int& sampleOffset,
                       int stepCounter,
                       int resetCount,
                       int snapshot,
                       const SeqCtrlSnapshot& ctrl,
                       int numSamples) = 0;

    /** Keeps a view of the main engine's ModSourceBuffer (12 channels, 0..1, channel s-1 for source s). */
    virtual void setModulationBlock (juce::dsp::AudioBlock<float> block) = 0;

    /** The modulation amount of one value with two (source, depth) slots:
        sum of depthCurve(depth) x source value, clamped to +-0.999999.
        sampleIndex >= 0 reads the sources at that sample of the view; sampleIndex < 0
        reads each source's largest value over the view. A slot with a source outside
        1..channel count, or depth exactly 0, adds nothing. Audio thread; no allocation. */
    double modulationSum (const juce::dsp::AudioBlock<float>& modBlock,
                          int source1, double depth1,
                          int source2, double depth2,
                          int sampleIndex) const noexcept;

    static constexpr float maxModulation = ModDepthCurves::maxModulation;

protected:
    /** Available to derived engines (Acid, Step16, M5816 draw from it). */
    juce::Random random;

    /** Valid step indices are stepRangeBegin <= index < stepRangeEnd. */
    int stepRangeBegin = 0;
    int stepRangeEnd = 16;

    bool isValidStep (int index) const noexcept { return index >= stepRangeBegin && index < stepRangeEnd; }

private:
};

#pragma once

#include <vector>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "common/KovaProcBase.h"
#include "common/ModSourceBuffer.h"
#include "common/NoteEvent.h"
#include "engine/SeqStepContext.h"

/** Base of every sequencer engine. The main engine holds the engines in one owning array
    and drives them through prepare, reset, setModulationBlock and step, all on the audio
    thread (prepare also from the message thread while the host prepares playback).
*/
class KovaSeqEngBase : public KovaProcBase
{
public:
    KovaSeqEngBase();
    ~KovaSeqEngBase() override = default;

    /** One step of the played engine: reads the context, appends the step's events to
        result.out and reports back through result. Audio thread; must neither allocate (beyond
        the list's reserved capacity) nor lock. */
    virtual void step (const SeqStepContext& context, SeqStepResult& result) = 0;

    /** Keeps a view of the main engine's ModSourceBuffer (12 channels, 0..1, channel s-1 for source s). */
    virtual void setModulationBlock (ModSourceView block) = 0;

    /** The modulation amount of one value with two (source, depth) slots:
        sum of depthCurve(depth) x source value, clamped to +-0.999999.
        sampleIndex >= 0 reads the sources at that sample of the view; sampleIndex < 0
        reads each source's largest value over the view. A slot with a source outside
        1..channel count, or depth exactly 0, adds nothing. Audio thread; no allocation. */
    double modulationSum (const ModSourceView& modBlock,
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

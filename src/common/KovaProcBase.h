#pragma once

#include <juce_dsp/juce_dsp.h>

#include "common/ModDepthCurves.h"

/** Base of the sequencer engines, the modulation handler and the modulation units:
    a juce::dsp::ProcessorBase with empty defaults that holds the shared depth curves
    for its whole life. Constructed and destroyed on the message thread; the
    ProcessorBase calls run on the audio thread.
*/
class KovaProcBase : public juce::dsp::ProcessorBase
{
public:
    KovaProcBase() = default;
    ~KovaProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

protected:
    /** Written by each derived engine's prepare. */
    juce::dsp::ProcessSpec setup {};

    /** One reference on the process-wide depth curves, acquired here and released by the destructor. */
    ModDepthCurvesRef depthCurves;

private:
    JUCE_DECLARE_NON_COPYABLE (KovaProcBase)
};

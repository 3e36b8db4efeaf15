#pragma once

#include "engine/KovaSeqEngBase.h"
#include "engine/SeqCtrlParams.h"
#include "engine/sequencers/SeqEngineRules.h"
#include "engine/sequencers/SeqStateParams.h"

/** What the Acid, Step16, M5816, Dark and Euclid engines share: the stored process setup and
    modulation view, the reset-count restart, modulated values and the note event they make.
    Construction on the message thread; everything else on the audio thread, without allocating
    or locking. */
class KovaFurtherSeqEngine : public KovaSeqEngBase
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSetup) override { setup = newSetup; }

    void setModulationBlock (ModSourceView block) override;

    /** Seeds the generator the engine's probability and order draws come from, so that a run can
        be reproduced (tests, benchmarks). */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    static constexpr int numSteps = SeqStateStore::numSteps;
    static constexpr int noStep = -1;
    static constexpr int baseNote = 48;

protected:
    /** The restart by reset count, due at stepCounter 0 too. */
    static bool restartDue (const SeqStepContext& context) noexcept
    {
        return context.resetCount > 0 && context.stepCounter % context.resetCount == 0;
    }

    /** Cuts the stored view to this call's block length; all modulation of the call reads it. */
    void beginModulation (int numSamples) noexcept;

    /** The modulation sum of a value's two slots at the sample, 0 for a sample outside the view. */
    double amount (const ModulatableValue& v, int sample) const noexcept;

    /** The value as stored, or (with its mod-active flag) value + amount x span limited to lo..hi. */
    double modulated (const ModulatableValue& v, int sample, double span, double lo, double hi) const noexcept;

    /** As modulated, with the modulated value rounded half away from zero. */
    double modulatedRounded (const ModulatableValue& v, int sample, double span, double lo, double hi) const noexcept;

    /** Pitch, octave, velocity, gate and pitch shift of a step of the Step16 and M5816 engines,
        per-step or global as the controls' two flags say, modulated. */
    struct StepVoice
    {
        double pitch = 0.0, octave = 0.0, velocity = 0.0, gate = 0.0, pitchShift = 0.0;
    };

    StepVoice voiceOf (const StepVoiceSnapshot& snap, int step, const SeqCtrlSnapshot& ctrl, int sample) const noexcept;

    /** 48 + pitch 0..12 + octave x 12 within +-24 + pitch shift, every part truncated. */
    static int stepNote (double pitch, double octave, double pitchShift) noexcept;

    /** A note, or the rest event when the velocity or the length comes to nothing. */
    static NoteEvent noteOrRest (int sampleOffset, bool tie, int length, double velocity, int note) noexcept;

    static void appendRest (SeqStepResult& result) { result.out.push_back (NoteEvent {}); }

private:
    /** The whole ModSourceBuffer as handed over, and that cut to the current block. */
    ModSourceView modBlock, modView;
};

/*
 * Works out what a step plays: reads stored step and control values, adds their modulation at a
 * given sample, and turns the results into note numbers and note events. setModulationBlock stores
 * the whole modulation buffer and beginModulation narrows the view that every later amount call
 * reads, so both belong before voiceOf in a block.
 */
#include "engine/sequencers/KovaFurtherSeqEngine.h"

using namespace SeqEngineRules;

void KovaFurtherSeqEngine::setModulationBlock (ModSourceView block)
{
    modBlock = block;
    modView = block;
}

void KovaFurtherSeqEngine::beginModulation (int numSamples) noexcept
{
    // Never past the buffer the main engine handed over, whatever length the call claims.
    const auto length = juce::jlimit (0, (int) modBlock.getNumSamples(), numSamples);
    // Cut from the full block, not from the previous view, so a call with 64 samples does not
    // shorten a later one with 512.
    modView = modBlock.upTo (length);
}

double KovaFurtherSeqEngine::amount (const ModulatableValue& v, int sample) const noexcept
{
    return modulationSum (modView, v.source[0].load(), (double) v.depth[0].load(),
                          v.source[1].load(), (double) v.depth[1].load(), sample);
}

double KovaFurtherSeqEngine::modulated (const ModulatableValue& v, int sample, double span, double lo, double hi) const noexcept
{
    const auto value = (double) v.value.load();
    // Without active modulation the stored value is returned as it is, with no clamping; the
    // limits apply only to the modulated sum.
    return v.modActive.load() ? clampInto (value + amount (v, sample) * span, lo, hi) : value;
}

double KovaFurtherSeqEngine::modulatedRounded (const ModulatableValue& v, int sample, double span, double lo, double hi) const noexcept
{
    const auto value = (double) v.value.load();
    // A pitch of 5 with an amount of 0.3 and a span of 12 gives 8.6, which is then rounded within
    // lo..hi.
    return v.modActive.load() ? roundedInto (value + amount (v, sample) * span, lo, hi) : value;
}

KovaFurtherSeqEngine::StepVoice KovaFurtherSeqEngine::voiceOf (const StepVoiceSnapshot& snap, int step,
                                                               const SeqCtrlSnapshot& ctrl, int sample) const noexcept
{
    const auto s = (size_t) step;
    StepVoice voice;
    voice.pitch = modulatedRounded (snap.pitch[s], sample, 12.0, 0.0, 12.0);
    voice.octave = modulatedRounded (snap.octave[s], sample, 2.0, -2.0, 2.0);
    voice.pitchShift = modulatedRounded (ctrl[SeqCtrlGroup::pShift], sample, 24.0, -24.0, 24.0);

    // A step's own velocity follows its slot whenever a source is set, whatever the depth.
    if (ctrl.veloGlobalStep.load())
    {
        const auto& velocity = snap.velocity[s];
        voice.velocity = velocity.value.load();

        if (velocity.source[0].load() != 0)
            voice.velocity = clampInto (voice.velocity + amount (velocity, sample), 0.0, 1.0);
    }
    else
    {
        voice.velocity = modulated (ctrl[SeqCtrlGroup::velo], sample, 1.0, 0.0, 1.0);
    }

    // The switch picks the step's own gate or the common one; both are modulated alike.
    voice.gate = ctrl.gateGlobalStep.load() ? modulated (snap.gate[s], sample, 1.0, 0.0, 1.0)
                                            : modulated (ctrl[SeqCtrlGroup::gate], sample, 1.0, 0.0, 1.0);
    return voice;
}

// The octave is scaled to semitones before conversion, so 0.5 counts as 6. Pitch 7, octave -1 and
// shift 3 give baseNote - 2.
int KovaFurtherSeqEngine::stepNote (double pitch, double octave, double pitchShift) noexcept
{
    // toInt: a NaN part counts as 0.
    return baseNote + juce::jlimit (0, 12, toInt (pitch)) + juce::jlimit (-24, 24, toInt (octave * 12.0)) + toInt (pitchShift);
}

NoteEvent KovaFurtherSeqEngine::noteOrRest (int sampleOffset, bool tie, int length, double velocity, int note) noexcept
{
    // Written as a negated comparison so that a NaN velocity also ends as a rest, which is a
    // default NoteEvent.
    if (! (velocity > 0.0) || length <= 0)
        return {};

    NoteEvent event;
    event.sampleOffset = sampleOffset;
    event.tie = tie;
    event.lengthSamples = length;
    event.velocity = (float) juce::jmin (1.0, velocity);
    event.note = note;
    return event;
}

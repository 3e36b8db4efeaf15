#pragma once

#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "common/EventRecords.h"
#include "common/KovaProcBase.h"
#include "common/ModulatableValue.h"
#include "common/NoteEvent.h"
#include "midifx/MidiFxContext.h"

/** Base of the rack's effects: a KovaProcBase (empty ProcessorBase defaults and the shared depth
    curves) with the note slots the rack calls on every block, and the modulation read shared by the
    effects. Constructed and destroyed on the message thread; every other call runs on the audio thread.
*/
class KovaMidiFxProcBase : public KovaProcBase
{
public:
    /** Most FxNotes an effect may add to the added or echo list in one block (see addFxNote). */
    static constexpr int maxFxNotesPerBlock = 128;

    /** Edits the pass's notes in place (and may add FxNotes or write MIDI straight into
        result.midiOut). Effects see the notes as the effects before them in the rack left them. */
    virtual void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept;

    /** Called once per block after the note output collected its due note-offs. */
    virtual void processNoteOffs (juce::MidiBuffer& midiOut,
                                  std::vector<NoteOffEvent>& noteOffs,
                                  std::vector<EchoNoteOff>& echoNoteOffs,
                                  int channel,
                                  int numSamples) noexcept;

    /** The modulation two (source, depth) slots contribute, limited to +-0.999999: each source at
        sampleIndex, or its largest value over the block when sampleIndex < 0. */
    float modulationAmount (ModSourceView modBlock,
                            int source1, float depth1,
                            int source2, float depth2,
                            int sampleIndex) const noexcept;

    /** modulationAmount of the two slots of a modulatable value. */
    float slotAmount (const ModulatableValue& value, ModSourceView modBlock, int sampleIndex) const noexcept;

    /** The sample at which effects read their modulation: the offset of the first note starting
        after sample 0, limited to numSamples - 1; -1 (block maximum) when there is none. */
    static int modulationIndex (const std::vector<NoteEvent>& noteEvents, int numSamples) noexcept;

    /** Appends note unless the list already holds maxFxNotesPerBlock notes; never allocates once
        the rack has reserved the list. Returns whether the note was added. */
    static bool addFxNote (std::vector<FxNote>& list, const FxNote& note) noexcept;

    /** Whether a note of the pass sounds: forEachPlayedNote visits exactly these. */
    static bool isPlayed (const NoteEvent& e) noexcept { return e.note >= 0 && e.sampleOffset >= 0; }
    static bool isPlayed (const FxNote& n) noexcept { return n.note >= 0 && n.sourceId >= 0; }

    /** Whether forEachPlayedNote would visit any note: a pass that holds only rests (every block
        in which no step starts brings one) leaves an effect that only edits notes nothing to do. */
    static bool hasPlayedNotes (const MidiFxResult& result) noexcept
    {
        for (const auto& e : result.noteEvents)
            if (isPlayed (e))
                return true;

        for (const auto* list : { &result.addedNotes, &result.echoNotes })
            for (const auto& n : *list)
                if (isPlayed (n))
                    return true;

        return false;
    }

protected:
    /** Calls fn (int& note, int sampleOffset) for every note an effect edits: the sequencer notes that
        sound (note >= 0, sampleOffset >= 0), then the added notes and the echo notes (note >= 0,
        sourceId >= 0), in list order. */
    template <typename Fn>
    static void forEachPlayedNote (MidiFxResult& result, Fn&& fn)
    {
        for (auto& e : result.noteEvents)
            if (isPlayed (e))
                fn (e.note, e.sampleOffset);

        for (auto* list : { &result.addedNotes, &result.echoNotes })
            for (auto& n : *list)
                if (isPlayed (n))
                    fn (n.note, n.sampleOffset);
    }

    /** An amount as whole steps: truncated toward zero, limited to +-limit; NaN gives 0. */
    static int wholeSteps (float amount, int limit) noexcept;

    /** A modulated amount as whole steps: floor (modulation * spread + amount), limited to +-limit;
        NaN gives 0. */
    static int modulatedSteps (float amount, float modulation, float spread, int limit) noexcept;

    /** note moved by semitones and limited to 0..127 (never wrapped); a shift of 0 leaves it as it is. */
    static int shiftNote (int note, int semitones) noexcept
    {
        return semitones == 0 ? note : juce::jlimit (0, 127, note + semitones);
    }
};

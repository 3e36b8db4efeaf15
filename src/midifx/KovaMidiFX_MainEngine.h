#pragma once

#include <array>
#include <atomic>
#include <limits>

#include <juce_data_structures/juce_data_structures.h>

#include "midifx/KovaMidiFX_CCEngine.h"
#include "midifx/KovaMidiFX_HarmonizerEngine.h"
#include "midifx/KovaMidiFX_MidiCtrlEngine.h"
#include "midifx/KovaMidiFX_NoteEchoEngine.h"
#include "midifx/KovaMidiFX_OctEngine.h"
#include "midifx/KovaMidiFX_ScalerEngine.h"
#include "midifx/KovaMidiFX_TranspEngine.h"
#include "midifx/KovaMidiFX_TrigChanceEngine.h"
#include "midifx/KovaMidiFX_VeloEngine.h"
#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxUnitType.h"

/** The MIDI-effect rack: runs the nine effects on every block in the user's order, writes the
    note-ons of the notes they add (harmony voices, echoes) and ends those notes with their sources.

    The order arrives as the rack order text ("MIDIFX:20 10 40") through the processor's order Value
    or setOrderText; it is parsed off the audio thread and handed over through one atomic word, which
    the audio thread takes at the start of its next block. Until a text arrives the default order
    (transpose, octave, scale) runs.

    Threads: constructor, destructor, valueChanged and setOrderText off the audio thread (the Value
    on the message thread); prepare, reset, renderBlock and processNoteOffs on the audio thread,
    where nothing allocates or locks.
*/
class KovaMidiFX_MainEngine : public KovaMidiFxProcBase,
                              private juce::Value::Listener
{
public:
    /** Effect types (MidiFxUnitType numbers) in the order they run. Plain data, no allocation. */
    struct Order
    {
        static constexpr int maxLength = 16; // tokens beyond this are not read
        static constexpr int prefixLength = 7; // "MIDIFX:", skipped unread

        std::array<int, maxLength> types {};
        int length = 0;

        /** Reads an untrusted order text: the first seven characters are skipped; the rest splits at
            space, line feed, carriage return and tab (adjacent or trailing separators give empty
            tokens); each token's leading integer v (0 without digits) names type v / 10 - 1, limited
            to 0..8; tokens after the 16th are not read. An empty text, or one with nothing but
            separators after the prefix, gives the empty order. */
        static Order parse (const juce::String& text);

        /** Transpose, octave, scale: the order of "MIDIFX:20 10 40". */
        static Order defaultOrder() noexcept;

        /** The order in one word, four bits per type; the empty order packs to noEffectsPacked, so
            that an emptied rack reaches the audio thread as an order of its own. */
        juce::uint64 pack() const noexcept;
        static Order unpack (juce::uint64 bits) noexcept;
        /** No order waiting: never the packing of an order. */
        static constexpr juce::uint64 emptyPacked = ~(juce::uint64) 0;
        /** The empty order: runs no effect. */
        static constexpr juce::uint64 noEffectsPacked = ~(juce::uint64) 1;

        bool operator== (const Order& other) const noexcept;
    };

    /** The notes effects added that are sounding, each waiting for its note-off. Audio thread;
        bounded to `capacity` (a note-on beyond it is not written), never allocates after construction. */
    class SoundingNotes
    {
    public:
        static constexpr int capacity = 256;

        SoundingNotes();

        /** Writes the note-ons of notes (note and sampleOffset >= 0, velocity x 127 rounding above 0) at
            min (sampleOffset, numSamples - 1) on channel, and remembers them. With sources (the
            block's sequencer notes) each note ends with the note whose id is its sourceId: when
            that note sounds, with its note-off (or that of the held note it was tied into);
            when it does not (a rest, removed, silent), at its offset plus length; a note whose
            source is not in the list is not written. Without sources (echo notes) a note waits
            for a release of its id. */
        void start (juce::MidiBuffer& midiOut,
                    const std::vector<FxNote>& notes,
                    const std::vector<NoteEvent>* sources,
                    int channel,
                    int numSamples) noexcept;

        /** A note-off at offSample of this block for sourceId, whose note was heldKey (-1: none):
            ends the notes of sourceId and those whose source sounded heldKey and started before
            the note-off (sources the note output tied into that held note), one sample earlier. */
        void release (int sourceId, int heldKey, int offSample, int numSamples) noexcept;

        /** Writes the note-offs due in this block, each on its note-on's channel and ahead of any
            note-on of the same key and channel at the same sample, then moves on one block.
            Needs no room in midiOut beyond the note-offs' own. */
        void endBlock (juce::MidiBuffer& midiOut, int numSamples) noexcept;

        /** Ends every note at the first sample of the next endBlock (or the sample after its
            note-on): for notes whose scheduled note-offs were dropped. */
        void releaseAll() noexcept;

        /** Forgets every note without writing note-offs. */
        void clear() noexcept
        {
            entries.clear();
            endedChannels = 0;
        }

        /** The channels (bit c - 1 for channel c) of the notes still sounding and of those the last
            endBlock ended, which an all-notes-off after this block must reach. */
        juce::uint16 channels() const noexcept;

        int size() const noexcept { return (int) entries.size(); }

    private:
        static constexpr juce::int64 never = std::numeric_limits<juce::int64>::max();

        struct Entry
        {
            int sourceId = -1;
            int note = 0;
            int channel = 1;           // 1..16, the channel of its note-on
            int sourceKey = -1;        // the key its sequencer source sounded; -1: only its id ends it
            juce::int64 sourceStart = 0;
            juce::int64 start = 0;     // sample of its note-on, counted from the first block
            juce::int64 release = never;
        };

        /** Where a note of sourceId ends, from the block's sequencer notes; false when it has no source. */
        bool endingFor (Entry& entry, const std::vector<NoteEvent>& sources, int numSamples) const noexcept;

        std::vector<Entry> entries;
        juce::int64 blockStart = 0;
        juce::uint16 endedChannels = 0;
    };

    /** The data models in this order, then the processor's rack order Value (the rack listens to it). */
    KovaMidiFX_MainEngine (MidiFxOctData& octData,
                           MidiFxHarmonizerData& harmonizerData,
                           MidiFxCcData& ccData,
                           MidiFxMidiCtrlData& midiCtrlData,
                           MidiFxNoteChanceData& noteChanceData,
                           MidiFxNoteEchoData& noteEchoData,
                           MidiFxScaleData& scaleData,
                           MidiFxTranspData& transpData,
                           MidiFxVeloData& veloData,
                           juce::Value& orderValue);

    ~KovaMidiFX_MainEngine() override;

    /** Prepares the nine effects. */
    void prepare (const juce::dsp::ProcessSpec& setup) override;

    /** Resets the note echo, MIDI controller and CC effects and forgets the sounding added notes
        without writing note-offs. */
    void reset() override;

    /** Resets the note echo, MIDI controller and CC effects but keeps the sounding added notes, which
        still end with their sources: a transport restart, where the note output keeps its notes too.
        The sounding echoes, whose note-offs the echo's reset drops, end at the next block's start. */
    void resetEffects() noexcept;

    /** Forgets the sounding added and echo notes without writing note-offs: for the moment the note
        output forgets its own after an all-notes-off that covers getSoundingChannels(). */
    void forgetSoundingNotes() noexcept;

    /** The channels (bit c - 1 for channel c) an all-notes-off must reach for the added and echo
        notes: those still sounding and those ended in this block. [audio thread] */
    juce::uint16 getSoundingChannels() const noexcept { return (juce::uint16) (addedSounding.channels() | echoSounding.channels()); }

    /** Runs the effects of the active order on the notes of one pass (one step of the block) and
        writes the note-ons of the notes they added. context.channel: the output MIDI channel
        1..16 (values outside are limited). [audio thread] */
    void renderBlock (const MidiFxContext& context, juce::MidiBuffer& midiOut, std::vector<NoteEvent>& noteEvents) noexcept;

    /** After the note output collected this block's note-offs: lets the note echo add its echo
        note-offs, then ends the added and echo notes whose sources ended. channel: the output MIDI
        channel 1..16; each added note still ends on the channel its note-on used. [audio thread] */
    void processNoteOffs (juce::MidiBuffer& midiOut,
                          std::vector<NoteOffEvent>& noteOffs,
                          std::vector<EchoNoteOff>& echoNoteOffs,
                          int channel,
                          int numSamples) noexcept override;

    /** Parses an order text and hands it to the audio thread, which runs it from its next block.
        A text without tokens (an emptied rack) runs no effect. For the processor's restore and initial state, so the
        order need not wait for the Value's asynchronous notification. [any thread but the audio thread] */
    void setOrderText (const juce::String& text);

    /** Hands an order parsed beforehand to the audio thread, as setOrderText does. */
    void setOrder (const Order& order) noexcept { pendingOrder.store (order.pack()); }

    /** The order the blocks run. [audio thread] */
    const Order& getActiveOrder() const noexcept { return activeOrder; }

    /** Added and echo notes waiting for their note-offs. [audio thread] */
    int getNumSoundingNotes() const noexcept { return addedSounding.size() + echoSounding.size(); }

    /** The effects that keep state of their own, for tests (seeds, list sizes). [audio thread] */
    KovaMidiFX_NoteEchoEngine& getNoteEcho() noexcept { return noteEcho; }
    KovaMidiFX_VeloEngine& getVelocity() noexcept { return velo; }
    KovaMidiFX_TrigChanceEngine& getChance() noexcept { return trigChance; }

private:
    void valueChanged (juce::Value& value) override;
    void takePendingOrder() noexcept;

    KovaMidiFX_OctEngine oct;
    KovaMidiFX_HarmonizerEngine harmonizer;
    KovaMidiFX_TranspEngine transp;
    KovaMidiFX_TrigChanceEngine trigChance;
    KovaMidiFX_NoteEchoEngine noteEcho;
    KovaMidiFX_VeloEngine velo;
    KovaMidiFX_ScalerEngine scaler;
    KovaMidiFX_MidiCtrlEngine midiCtrl;
    KovaMidiFX_CCEngine cc;

    /** Index = MidiFxUnitType. */
    std::array<KovaMidiFxProcBase*, MidiFxUnitInfo::numTypes> effectsByType;

    std::vector<FxNote> addedNotes, echoNotes;
    SoundingNotes addedSounding, echoSounding;

    bool blockStarted = false; // a pass ran since the last note-off stage
    juce::uint32 blockNumber = 0;

    juce::Value orderValue;
    Order activeOrder = Order::defaultOrder();

    /** A parsed order waiting for the audio thread, or Order::emptyPacked. */
    std::atomic<juce::uint64> pendingOrder { Order::emptyPacked };
    static_assert (std::atomic<juce::uint64>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE (KovaMidiFX_MainEngine)
};

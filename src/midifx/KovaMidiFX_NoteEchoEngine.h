#pragma once

#include <vector>

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxNoteEchoData.h"

/** The note echo: repeats every note up to eight times on a delay grid (sixteenths of the host
    tempo or a free time), each repeat a step with its own switch, velocity factor and timing shift,
    each sounding repeat moving the pitch by a fixed step. Every echo has an id of its own and lasts
    as long as the note it repeats; its note-off is scheduled by processNoteOffs.

    Audio thread. The three lists have fixed capacities reserved at construction: a tap, source or
    pending note-off beyond them is not kept (an echo that could not be ended is not sent).
*/
class KovaMidiFX_NoteEchoEngine : public KovaMidiFxProcBase
{
public:
    /** One note being repeated. */
    struct EchoTap
    {
        int sourceId = -1;
        int length = -1;     // samples; -1 until the source's length is known
        float velocity = 0.0f;
        int note = 0;        // moves by the pitch step at every sounding echo
        int stepIndex = 0;   // next echo step, 0..7
        int position = 0;    // samples since the note-on or since the last grid point
    };

    /** A sequencer note whose end is awaited: its length becomes the length of its echoes. */
    struct EchoSource
    {
        int elapsed = 0;     // samples from its note-on to the end of the current block
        int id = -1;
        int key = -1;        // the key it sounds once the block's notes are final; -1 before
        int ownLength = 0;   // its gate length, for a source the note output tied into a held note
    };

    /** A sounding echo waiting for its note-off. */
    struct PendingEchoOff
    {
        int sourceId = -1;
        int length = -1;
        int echoId = 0;
        int elapsed = 0;     // samples from its note-on to the end of the current block
    };

    static constexpr int numSteps = MidiFxNoteEchoData::numSteps;
    static constexpr int tapCapacity = 256;
    static constexpr int pendingCapacity = 256;
    static constexpr int sourceCapacity = 32;
    static constexpr int maxEchoId = 8192;
    static constexpr int minDelay = 1024;
    static constexpr int maxDelay = 1 << 26; // keeps every position sum well inside an int

    explicit KovaMidiFX_NoteEchoEngine (MidiFxNoteEchoData& data);

    /** Keeps the setup: the free delay uses its sample rate. */
    void prepare (const juce::dsp::ProcessSpec& newSetup) override { setup = newSetup; }

    /** Forgets every tap, source and pending note-off and restarts the ids. */
    void reset() override;

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    /** Once the pass's notes are final (every effect has run): a source that will write no note-on
        of its own (removed, silenced, a rest) gets its own gate length now, as do the taps of added
        notes whose source is not awaited, so that no echo waits for a note-off that never comes. */
    void settleSources (const std::vector<NoteEvent>& finalNotes) noexcept;

    /** Sets the lengths of the sources that ended, then appends the note-offs of the echoes that end
        in this block to echoNoteOffs (all of them when the effect is off). Runs every block, whether
        or not the effect is in the order. */
    void processNoteOffs (juce::MidiBuffer& midiOut,
                          std::vector<NoteOffEvent>& noteOffs,
                          std::vector<EchoNoteOff>& echoNoteOffs,
                          int channel,
                          int numSamples) noexcept override;

    /** The delay between echoes in samples, never under minDelay. */
    int delaySamples (double samplesPerBeat) const noexcept;

    int getNumTaps() const noexcept { return (int) taps.size(); }
    int getNumSources() const noexcept { return (int) sources.size(); }
    int getNumPendingOffs() const noexcept { return (int) pendingOffs.size(); }

private:
    void recordTaps (const MidiFxResult& result) noexcept;
    void addTap (int sourceId, float velocity, int note, int sampleOffset) noexcept;
    void advanceTaps (size_t first, std::vector<FxNote>& echoNotes, double samplesPerBeat, int n) noexcept;
    void emitEcho (EchoTap& tap, int step, float stepDelay, std::vector<FxNote>& echoNotes, int n) noexcept;
    void advanceElapsed (size_t firstSource, size_t firstPending, int n) noexcept;
    void applyLength (int sourceId, int length) noexcept;
    bool isAwaited (int sourceId) const noexcept;
    void endSourcesWithNoteOffs (const std::vector<NoteOffEvent>& noteOffs, int n) noexcept;

    MidiFxNoteEchoData& model;
    std::vector<EchoTap> taps;
    std::vector<EchoSource> sources;
    std::vector<PendingEchoOff> pendingOffs;
    int echoCounter = 0;

    bool advancedThisBlock = false; // a block may bring several passes: time moves once per block
    size_t unsettledFrom = 0;       // sources from here on await settleSources
    bool recordedSinceSettle = false;
};

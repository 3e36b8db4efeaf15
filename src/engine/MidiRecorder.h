#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "midifx/MidiRecData.h"

/** Records the plug-in's own MIDI output, block by block, as a take of a chosen number of bars
    from the transport start, at 960 ticks per quarter note. A finished take becomes the
    published take that the editor's drag-out writes as a standard MIDI file.

    Threads:
    - audio thread: prepare, setBpm, startTake, captureBlock, finishTake, signalStopped
      (called by the main engine); they never allocate and never wait for a lock.
    - message thread: copyPublishedTake (the drag-out) and publishToValues (the processor's
      timer); both may take the lock.

    The take is captured into fixed-capacity storage that exists only while recording can
    happen: the message thread makes it when the recorder is armed (before the flag rises, so the
    audio thread finds it at a take's start) and frees it in publishToValues once the recorder is
    disarmed; the published take keeps its own until the next take starts. Who may touch the
    capture's storage is settled by one atomic claim: a take claims it in one step before it
    starts and holds it until the take is dropped or handed over, and the message thread makes
    or frees it only under a claim of its own, which it cannot get while a take holds it. So the
    audio thread never uses storage that the message thread frees, however the two interleave.
    The published take is handed over under the lock, which the audio thread only tries: when
    the drag-out holds it, the hand-over waits for a later block or for the next publishToValues.
    Until a take is handed over its recorder stays armed, so the panel sees take-ready before the
    armed flag falls.
*/
class MidiRecorder
{
public:
    static constexpr double ticksPerQuarterNote = 960.0;
    static constexpr double defaultTicksPerBar = 3840.0;
    static constexpr double initialBpm = 10.0;

    /** Events a take holds beyond its tempo event; later events are refused, but a note-on is
        only taken while there is room left to close it, so no note ever stays without an end. */
    static constexpr int maxEvents = 65536;

    explicit MidiRecorder (MidiRecData& model);
    MidiRecorder (double bpm, double ticksPerBar, MidiRecData& model);
    ~MidiRecorder();

    /** [audio] Stores the sample rate and recomputes the tick conversion. */
    void prepare (const juce::dsp::ProcessSpec& setup) noexcept;

    /** [audio] A host tempo change; the take keeps the tempo event of its start. */
    void setBpm (double bpm) noexcept;

    /** [audio] At every transport start (the main engine's reset): begins a take when armed. */
    void startTake() noexcept;

    /** [audio] Appends the block's output MIDI. phases: the block's step phases (-1 where the
        song position is negative); position: the block's start in quarter notes. */
    void captureBlock (const juce::MidiBuffer& midiOut,
                       juce::dsp::AudioBlock<const double> phases,
                       double position,
                       int numSamples) noexcept;

    /** [audio] Ends the take (closing every sounding note) and publishes it when armed. */
    void finishTake() noexcept;

    /** [audio] The transport is stopped: the take Value reads 0 at the next publishToValues. */
    void signalStopped() noexcept { takeSignal.store (0); }

    /** [message] Completes a deferred hand-over, copies the take signal into the take Value and
        frees the storage that recording can no longer use. */
    void publishToValues();

    /** Bytes of take storage held now (for tests and benchmarks; message thread). */
    size_t getStorageBytes() const;

    /** [message] The published take: a tempo event at tick 0, then the captured MIDI, timestamps
        in ticks of 960 per quarter note; empty when no take was published. */
    juce::MidiMessageSequence copyPublishedTake() const;

    /** The lock that guards the published take. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    bool isRecording() const noexcept { return recording.load(); }

    /** Lets a test stop one thread at a point of the storage hand-over while it runs the other
        thread's side there. */
    struct HandOverHook
    {
        enum class Point
        {
            takeSawArmed,  // [audio] a take start found the recorder armed; nothing is claimed yet
            takeClaimed,   // [audio] the take holds the capture and found its storage; it starts next
            storageClaimed // [message] the message thread holds the capture to make or free its storage
        };

        virtual ~HandOverHook() = default;
        virtual void reached (Point point) = 0;
    };

    /** Installs a hook (or none) before the threads run. Without one, which is always the case
        outside tests, a take start costs one pointer test per point. */
    void setHandOverHook (HandOverHook* hookToUse) noexcept { handOverHook = hookToUse; }

private:
    struct Event
    {
        double tick = 0.0;
        juce::uint8 bytes[3] {};
        juce::uint8 size = 0;
    };

    using Storage = std::vector<Event>;

    /** A take in fixed-capacity storage (none while recording cannot happen); valid once
        started with its tempo. */
    struct Take
    {
        std::unique_ptr<Storage> events;
        int numEvents = 0;
        int tempoMicros = 0;
        bool valid = false;

        void clear() noexcept { numEvents = 0; tempoMicros = 0; valid = false; }
    };

    enum HandOver : int
    {
        clearPublished = 1,
        publishCapture = 2
    };

    /** Who may touch the capture's storage: nobody, a take on the audio thread (from its start
        until it is dropped or handed over), or the message thread while it makes or frees it. */
    enum CaptureClaim : int
    {
        unclaimed,
        claimedByTake,
        claimedForStorage
    };

    static constexpr int numNoteSlots = 16 * 128;

    void updateTicksPerSample() noexcept;
    void beginTake() noexcept;
    bool claimCapture() noexcept;
    bool holdsCapture() const noexcept { return captureClaim.load() == claimedByTake; }
    void dropTake() noexcept;
    void reachHookPoint (HandOverHook::Point point) noexcept;
    void alignToBeat (double position) noexcept;
    void addEvent (const juce::MidiMessageMetadata& m, double tick) noexcept;
    void append (const juce::uint8* bytes, int size, double tick) noexcept;
    void closeOpenNotes (double closeTick) noexcept;
    double stopClosingTick() const noexcept;

    /** [message] Makes the capture's storage when needed and there is none, frees it when not
        needed; does nothing while a take holds it (it lets go when it ends). */
    void updateCaptureStorage (bool needed);

    void requestHandOver (int flags) noexcept;
    void tryHandOver() noexcept;
    void completeHandOver() noexcept;
    bool publishPending() const noexcept { return (pendingHandOver.load() & publishCapture) != 0; }

    MidiRecData& model;
    juce::dsp::ProcessSpec setup { 1000.0, 4, 2 };
    double bpm;
    double ticksPerBar;
    double ticksPerSample = 0.0;

    // The audio thread's while a take holds the claim, except that a pending publish lends
    // `capture` to the lock holder; the message thread makes and frees `capture.events` only under
    // a claim of its own.
    std::atomic<int> captureClaim { unclaimed };
    std::atomic<bool> captureHasStorage { false }; // set with capture.events, read unclaimed as a hint
    std::atomic<bool> recording { false };
    Take capture;
    double recordTick = 0.0; // ticks recorded since the take start, at the current block's start
    double noteOnEnd = 0.0;
    double eventEnd = 0.0;
    std::array<int, numNoteSlots> openNotes {};        // sounding note-ons per channel and key
    std::array<double, numNoteSlots> lastNoteOnTick {};
    int numOpenNotes = 0;

    Take published; // guarded by lock
    juce::CriticalSection lock;
    std::atomic<int> pendingHandOver { 0 };
    std::atomic<int> takeSignal { 0 }; // the take Value's next value
    HandOverHook* handOverHook = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MidiRecorder)
};

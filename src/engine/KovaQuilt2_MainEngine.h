#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

#include "engine/ChainerParams.h"
#include "common/EventRecords.h"
#include "engine/HexaParams.h"
#include "engine/KovaMainEngBase.h"
#include "engine/KovaSeqEngBase.h"
#include "engine/MidiRecorder.h"
#include "common/ModSourceBuffer.h"
#include "engine/NoteOutputTracker.h"
#include "engine/PhaseBlock.h"
#include "engine/SeqCtrlParams.h"
#include "engine/StepClock.h"
#include "engine/SwingCurve.h"
#include "engine/sequencers/KovaQuilt2_FurtherEngines.h"
#include "midifx/KovaMidiFX_MainEngine.h"
#include "modulation/KovaQuilt2_ModHandler.h"
#include "modulation/SwingWarpTable.h"

struct MidiTriggerSettings;
class KovaQuilt2_HexaEngine;

/** The sequencer core the processor drives once per block: it turns the host transport into
    steps, chooses the snapshot (snapshot keys and chainer), applies the trigger modes, steps the
    Hexa engine, runs the effect rack, writes the notes and feeds the recorder. Every step that
    starts in a block plays, each at its own first sample, however long the host's blocks are.
    Constructed on the message thread; prepare runs where the host prepares playback (it
    allocates); reset and renderBlock run on the audio thread.
    No lock is taken: records are read through their atomics. */
class KovaQuilt2_MainEngine : public KovaMainEngBase
{
public:
    /** Everything the engine reads; owned by the processor for the engine's whole life. */
    struct Sources
    {
        SeqCtrlParams& seqCtrl;
        ChainerParams& chainer;
        AcidParams& acid;
        DarkParams& dark;
        M5816Params& m5816;
        Step16Params& step16;
        HexaParams& hexa;
        EuclidParams& euclid;
        MidiTriggerSettings& trigger;
        MidiFxOctData& octData;
        MidiFxHarmonizerData& harmonizerData;
        MidiFxCcData& ccData;
        MidiFxMidiCtrlData& midiCtrlData;
        MidiFxNoteChanceData& noteChanceData;
        MidiFxNoteEchoData& noteEchoData;
        MidiFxScaleData& scaleData;
        MidiFxTranspData& transpData;
        MidiFxVeloData& veloData;
        juce::Value& rackOrder;
        MidiRecData& recorderData;
        ModulationRecords modulation;
    };

    static constexpr int hexaEngineIndex = 4;
    static constexpr int stopCountdownSamples = 1024;
    static constexpr int noStep = -1;

    explicit KovaQuilt2_MainEngine (const Sources& sources);
    ~KovaQuilt2_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset() override;

    /** Renders one block of at most the prepared largest block into midiOut. The host's notes
        reach the engine only as the key-map events, offsets within the block.
        The position is the host's transport at the block's first sample, or nothing when the
        host gives none. */
    void renderBlock (juce::MidiBuffer& midiOut,
                      const juce::Array<MidiMapEvent>& mapEvents,
                      int numSamples,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    /** Writes note-offs for every sounding note and forgets them (bypass begins). */
    void silence (juce::MidiBuffer& midiOut) noexcept;

    /** Silences everything on the next playing block (after a state restore). */
    void requestAllNotesOff() noexcept { allNotesOffRequested = true; }

    /** Logic and Cubase start only near a beat line; set once by the processor. */
    void setHostStartSync (bool shouldSync) noexcept { hostStartSync = shouldSync; }

    /** Display state for the editor, published by the audio thread; the processor's timer
        copies it into the juce::Values the editor listens to. */
    std::atomic<int> currentStepDisplay { noStep };
    std::atomic<int> chainerPositionDisplay { noStep };

    MidiRecorder& getRecorder() noexcept { return recorder; }
    KovaMidiFX_MainEngine& getRack() noexcept { return rack; }
    int getStepCounter() const noexcept { return stepCounter; }
    int getCurrentStep() const noexcept { return currentStep; }

    /** The modulation handler, so that tests and benchmarks can seed its random sources. */
    KovaQuilt2_ModHandler& getModHandler() noexcept { return modHandler; }
    const ModulationRecords& getModulationRecords() const noexcept { return sources.modulation; }

    /** The source signals of the last playing block, for tests that follow what the slots read. */
    const ModSourceBuffer& getModSources() const noexcept { return modSources; }

    /** The played engine, so that tests and benchmarks can seed its walk. */
    KovaQuilt2_HexaEngine& getHexaEngine() noexcept;

private:
    void renderStopped (juce::MidiBuffer& midiOut, int numSamples) noexcept;
    bool decideStart (double position) noexcept;

    /** Applies the block's snapshot keys (each stored into "snapshot_snap") and returns the
        snapshot they leave selected. */
    int applySnapshotKeys (const juce::Array<MidiMapEvent>& mapEvents) noexcept;

    /** The snapshot the next step plays: the chainer's for the steps counted so far when it is
        on, else keySnapshot. */
    int stepSnapshot (int keySnapshot) const noexcept;
    int chainerPosition() const noexcept;

    /** What the host loop means for this block. */
    struct LoopLookAhead
    {
        bool nearEnd = false;   // the block ends within 0.05 quarters of the loop end (or past it)
        int wrapIndex = -1;     // the sample at which the host wraps, -1 = none in this block
        int windowStart = 0;    // the first sample within 0.05 quarters of the loop end (numSamples: none)
        double loopStart = 0.0;
        double loopEnd = 0.0;
    };

    /** Arms the wrap near the loop end and finds the wrap's sample; nothing without a usable loop. */
    LoopLookAhead lookAheadToLoopEnd (const juce::AudioPlayHead::PositionInfo& info, double position, int numSamples) noexcept;

    double modulateSwing (const SeqCtrlSnapshot& snapshot, ModSourceView modBlock) const noexcept;
    void applySwing (double shuffle, int numSamples) noexcept;

    /** A step the clock starts in this block, at its own first sample. */
    struct StepStart
    {
        int index = noStep;
        int offset = -1;
        bool clockFires = true;  // false only for a loop start that lies too far off a step boundary
        bool startsLoop = false; // the host's loop wraps here: the cycle count starts again
    };

    /** Fills stepStarts with the steps that start in the block, in order, moves the current step
        along and returns the block's step: the current step after the block, or the step its
        last sample is in (-1 when that sample has no position). */
    int detectSteps (const LoopLookAhead& loop, int numSamples) noexcept;
    void withholdNearLoopEnd (const LoopLookAhead& loop) noexcept;
    void addLoopStart (const LoopLookAhead& loop, int numSamples) noexcept;

    /** Applies the block's last trigger key to the running state; returns the sample of that key
        when it went down (restart mode plays one step there), else -1. */
    int applyTriggerKey (const juce::Array<MidiMapEvent>& mapEvents, int mode) noexcept;

    /** One call of the played engine: a step of the clock or of the restart trigger, or the rest
        of a block in which no step starts. */
    struct StepPass
    {
        bool fired = false;
        int index = noStep;
        int offset = -1;
    };

    /** What every step of a block shares. */
    struct BlockSetup
    {
        int keySnapshot;
        int firstSnapshot;  // the snapshot chosen at the block's start, which its first step plays
        double stepTicks;
        int channel;
        bool triggerOn;
        int triggerMode;
        ModSourceView modBlock;
        MidiMapEventView mapEvents;
        int numSamples;
    };

    /** Everything one step does: its snapshot (and a chainer restart), the catch-up before the
        block's first step, the played engine's step, the step counts, the rack and the note output. */
    void playStep (const StepPass& pass, const BlockSetup& block, bool firstOfBlock, juce::MidiBuffer& midiOut) noexcept;
    void catchUp (const StepPass& pass, double stepTicks, int snapshot, const SeqCtrlSnapshot& control, int numSamples) noexcept;

    /** What one step of the played engine reports back. */
    struct StepOutcome
    {
        bool fired = false;     // a step sounded (an engine sounding a sub-step sets it)
        bool noAdvance = false; // the sounded event does not advance the step counter
    };

    /** Clears the note list and lets the played engine write one step into it. */
    StepOutcome stepPlayedEngine (const StepPass& pass, double stepTicks, int resetCount, int snapshot,
                                  const SeqCtrlSnapshot& control, int numSamples) noexcept;

    const Sources sources;
    ModDepthCurvesRef depthCurves;
    KovaSeqEngBase& hexaEngine() noexcept { return *engines[hexaEngineIndex]; }

    // Transport (the tempo lives in the base; it starts at the clock's fallback tempo)
    double sampleRate = 1000.0;
    bool hostStartSync = false;
    bool firstBlockAfterStop = true;
    bool startSynced = false;
    bool firstStartAfterLoad = true;
    bool resetOnStart = true;
    bool loopEndArmed = false;

    // Step state
    int currentStep = noStep;
    int cycleCount = 0;
    int stepCounter = 0;
    int lastChainerSnapshot = -1;
    bool catchUpPending = false;
    bool triggerRunning = false;
    bool stopCountdownArmed = false;
    int stopCountdown = stopCountdownSamples;
    std::atomic<bool> allNotesOffRequested { false };

    // Clock and buffers
    StepClock clock;
    SwingCurve swingCurve;
    SwingWarpTable swingWarp;
    PhaseBlock phases;
    ModSourceBuffer modSources;
    int preparedBlockSize = 0;

    // Steps and notes
    std::vector<StepStart> stepStarts; // room for a step on every sample of the largest block, and a loop start
    std::vector<NoteEvent> noteEvents;
    std::vector<NoteOffEvent> noteOffs;
    std::vector<EchoNoteOff> echoNoteOffs;
    NoteOutputTracker tracker;

    std::vector<std::unique_ptr<KovaSeqEngBase>> engines;
    KovaQuilt2_ModHandler modHandler;
    KovaMidiFX_MainEngine rack;
    MidiRecorder recorder;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_MainEngine)
};

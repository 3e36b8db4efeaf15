#pragma once

#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "core/EditorTreesHandOver.h"
#include "core/KovaMidiOutputBound.h"
#include "core/KovaParamBase.h"
#include "core/KovaStateChunk.h"
#include "core/KovaStateRestoreTarget.h"
#include "core/MessageThreadLockHolder.h"
#include "core/MidiMapQueue.h"
#include "common/MidiTriggerSettings.h"
#include "core/PluginSettingState.h"
#include "core/EditHistory.h"
#include "engine/ChainerParams.h"
#include "common/EventRecords.h"
#include "engine/HexaParams.h"
#include "engine/HostTransport.h"
#include "engine/KovaQuilt2_MainEngine.h"
#include "engine/SeqCtrlParams.h"
#include "engine/sequencers/AcidParams.h"
#include "engine/sequencers/DarkParams.h"
#include "engine/sequencers/EuclidParams.h"
#include "engine/sequencers/M5816Params.h"
#include "engine/sequencers/Step16Params.h"
#include "midifx/MidiFxCcData.h"
#include "midifx/MidiFxHarmonizerData.h"
#include "midifx/MidiFxMidiCtrlData.h"
#include "midifx/MidiFxNoteChanceData.h"
#include "midifx/MidiFxNoteEchoData.h"
#include "midifx/MidiFxOctData.h"
#include "midifx/MidiFxScaleData.h"
#include "midifx/MidiFxTranspData.h"
#include "midifx/MidiFxVeloData.h"
#include "midifx/MidiRecData.h"
#include "modulation/LfoParams.h"
#include "modulation/MacroParams.h"
#include "modulation/ModUnitParams.h"
#include "modulation/MpeEnvParams.h"
#include "modulation/ProbLfoParams.h"
#include "modulation/SahParams.h"
#include "modulation/StepLfoParams.h"

/** The plug-in object the host talks to: parameters, records, settings and the main engine.

    Threads. processBlock runs on the audio thread and never allocates, locks or waits. A host
    may call every other entry (state save and restore, parameters, the program's name, bypass)
    from any thread, the message thread or one of its own, and may hold its own locks meanwhile:
    no entry waits for the message thread. What the editor reads or writes is written only on
    the message thread: a restore on another thread takes effect at once for what the engine
    plays and for what a host asks next (the state, the parameters), and hands the editor's trees
    to the message thread (EditorTreesHandOver), where the last restore wins. The editor is made,
    and works, on the message thread; parameterChanged runs on whichever thread set the value. */
class Kovastrata2_freeAudioProcessor : private MessageThreadLockHolder,
                                       public juce::AudioProcessor,
                                       public KovaParamBase,
                                       public PluginSettingState,
                                       public KovaStateRestoreTarget,
                                       public KovaMidiOutputBound
{
public:
    /** Makes the processor's window. The plug-in passes the real editor's; headless users (the
        harness, the tools, the engine and core tests) pass none and get no editor. */
    using EditorFactory = std::function<juce::AudioProcessorEditor* (Kovastrata2_freeAudioProcessor&)>;

    explicit Kovastrata2_freeAudioProcessor (EditorFactory editorFactory = nullptr);
    ~Kovastrata2_freeAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "KOVA-Strata2_free"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return makeEditor != nullptr; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    /** The one program's name: the preset name, or "Default" when it is empty. A VST 2.4 host
        gets the empty name. [message thread] */
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    /** [any thread but the audio thread] */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** [any thread but the audio thread] Applies a state whole, or nothing of it. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool restoreState (const void* data, int sizeInBytes) noexcept override;
    /** The largest chunk the state reader takes: its magic and byte count (8 bytes), the most
        text it reads, and the zero byte that getStateInformation writes after the text. */
    int getMaxStateBytes() const noexcept override { return 8 + KovaStateChunk::maxTextBytes + 1; }

    /** Fills a state document (root "KOVASTRATA2FREE"): attributes, then the children. */
    void writeStateToXml (juce::XmlElement& xml);

    /** Applies a state document (host restore and preset load) once all of it has been read and
        converted. True when it was applied; a null document, one that is not a state, or a failure
        while reading it changes nothing and gives false. */
    bool restoreStateFromXml (const juce::XmlElement* xml);

    /** A new state document, for preset files. */
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** The state document as text, for the clipboard. */
    juce::String getStateAsText();

    //==============================================================================
    /** The dispatch of a change by id, value in the parameter's own units: a host parameter's id
        goes on by its index; any other id is offered to the owners in dispatch order. */
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    /** Where a host parameter's changes go: the first owner in dispatch order whose bindings hold
        its id, and the position there; no owner for a parameter that no record reads. */
    struct ParameterRoute
    {
        const ParamBindings* owner = nullptr;
        int position = -1;
    };

    /** The route resolved at construction for host index (no owner for an index out of range). */
    ParameterRoute getParameterRoute (int index) const noexcept;

    /** Every record that owns parameters, in the fixed order in which an id is offered to them. */
    std::vector<const ParamBindings*> getOwnersInDispatchOrder();

    /** Writes the selected snapshot's sequencer-control and Hexa values into the host
        parameters: at once on the message thread, elsewhere (the audio thread among them) through
        the hand-over timer. Called where a parameter has just taken a new value, which may be
        inside the host's own parameter call, where the wrappers drop what the plug-in reports:
        the host hears of the values from the hand-over timer. */
    void pushSnapshotToParameters();

    /** Copies sequencer-control and Hexa snapshot from into snapshot to, and marks the preset
        modified; a copy onto the selected snapshot brings the parameters, and the host, to the
        copied values. [message thread] */
    void copySnapshotData (int from, int to);

    /** Returns the sequencer-control and Hexa snapshots to their defaults. */
    void resetSnapshotData() override;

    /** A load begins a new undo history: there is nothing to take back past it. */
    void stateLoaded() override;

    /** Takes back the last step of the undo history, or makes it again: each value the user
        changed in it, in the snapshots and out of them, as it was before the step, or after it,
        and the selection if the step changed it; the parameters then show the selected snapshot.
        Nothing when there is no step, nor past a load. [message thread] */
    void undo() override;
    void redo() override;

    /** Ends the undo history's step under way and begins a new one, for what the user does next:
        a control's gesture, a click on a snapshot button, a command. [message thread] */
    void beginUndoStep();

    void timerCallback (int timerId) override;
    using KovaMidiLearnHandler::timerCallback;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The selected snapshot, 0..11. */
    int getCurrentSnapshot() const noexcept { return currentSnapshot; }

    //==============================================================================
private:
    const EditorFactory makeEditor;

    // Declared first, but the engine is built in the constructor's body once every record it
    // reads exists, and the destructor deletes it before any of them goes.
    juce::dsp::ProcessSpec processSetup { 1000.0, 4, 2 };
    std::unique_ptr<KovaQuilt2_MainEngine> engine;

public:
    // The records the processor owns for its whole life, in construction order.
    juce::Value currentStepValue, chainerPositionValue;

    AcidParams acidParams;
    DarkParams darkParams;
    M5816Params m5816Params;
    Step16Params step16Params;
    HexaParams hexaParams;
    EuclidParams euclidParams;
    SeqCtrlParams seqCtrlParams;

    static constexpr int numModUnits = 4;
    std::array<LfoParams, numModUnits> lfoParams;
    std::array<ProbLfoParams, numModUnits> probLfoParams;
    std::array<StepLfoParams, numModUnits> stepLfoParams;
    std::array<MpeEnvParams, numModUnits> mpeEnvParams;
    std::array<SahParams, numModUnits> sahParams;
    ModUnitParams modUnitParams;
    MacroParams macroParams;
    ModDisplayValues modDisplayValues;
    ChainerParams chainerParams;
    MidiTriggerSettings midiTrigger;

    MidiFxOctData octData;
    MidiFxHarmonizerData harmonizerData;
    MidiFxCcData ccData;
    MidiFxMidiCtrlData midiCtrlData;
    MidiFxNoteChanceData noteChanceData;
    MidiFxNoteEchoData noteEchoData;
    MidiFxScaleData scaleData { juce::ValueTree() };   // scale changes arrive through the processor's tree listener
    MidiFxTranspData transpData;
    MidiFxVeloData veloData;
    MidiRecData midiRecData;

    /** The ten effect data models in member order. */
    std::array<MidiFxDataModelBase*, 10> getEffectModels() noexcept;

    /** The largest block and the sample rate the engine was last prepared for. */
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSetup; }

    /** The most bytes one call of the engine writes into its MIDI buffer, whatever the block's
        length: the room a block's output needs, and the room kept for the slices of a block
        longer than the prepared largest. */
    static size_t maxEngineBlockMidiBytes() noexcept;

    /** JUCE's VST 2.4 and VST3 wrappers keep the host's MIDI in one buffer with room for this
        many bytes: less than a block that silences several channels writes. */
    static constexpr size_t wrapperMidiBytes = 2048;

    /** The room prepareToPlay reserves for a block's output: maxEngineBlockMidiBytes, and
        wrapperMidiBytes for the host's events a bypassed block passes on. */
    static size_t blockOutputBytes() noexcept { return maxEngineBlockMidiBytes() + wrapperMidiBytes; }

    /** The most events blockOutputBytes hold, counted at the fewest bytes an event takes: what the
        patched VST 2.4 wrapper reserves for its outgoing list, so that a block whose output fits
        the room of our buffer never grows that list. */
    static int maxBlockMidiEvents() noexcept;
    int getMaxMidiEventsPerBlock() const noexcept override { return maxBlockMidiEvents(); }

    /** Logic and every Cubase type (the bridged one included) need the start near a beat line. */
    static bool hostNeedsStartSync (juce::PluginHostType::HostType type) noexcept;

    /** Timer ids of the processor's multi-timer. The key-map queue is drained by the always
        running hand-over timer, so that the audio thread never starts a timer. */
    enum TimerIds
    {
        rackOrderTimer = 0,
        presetModifiedTimer = 2,
        allNotesOffTimer = 3,
        initialLoadTimer = 10,
        handOverTimer = 12
    };

    /** The preset is marked modified this long after the last edit. */
    static constexpr int presetModifiedDelayMs = 300;

    /** [audio thread] Turns the block's key-map notes into events for the engine and the queue. */
    void routeMidiInputNotes (const juce::MidiBuffer& midi) noexcept;

    /** Reads the three key-map base notes from the MidiMapState tree into their records. */
    void loadMidiMapBaseNotes();

    const juce::Array<MidiMapEvent>& getBlockMidiMapEvents() const noexcept { return midiMapEvents; }

    /** [message thread] Told when a settings save that follows the window's own change fails (a
        key chosen in the map window), so that the window can say so; empty while none is open. */
    std::function<void (const FileReplace::Result&)> onSettingsSaveFailure;

    /** The main engine, for the editor (recorder take) and tests. */
    KovaQuilt2_MainEngine& getEngine() noexcept { return *engine; }

protected:
    /** The single dispatch of every host parameter change, by index: the route resolved at
        construction stores it, into snapshot for a value that lives in one, with no look-up,
        allocation or lock. */
    void parameterChangedAt (int index, float value, int snapshot) override;

    /** A value that lives in a snapshot goes into the selected one, or the one this thread's
        restore selects. */
    int snapshotOfSet (int index) const noexcept override;

    /** The selected snapshot is pushed again from the hand-over timer. */
    void valuePushedOver (int index) noexcept override;

    /** What the route of a value that lives in a snapshot loads from it: a depth as the knob
        value, never as the shaped value the engines use. */
    float recordedValue (int index, int snapshot) const noexcept override;

    /** A gesture of the user's begins a step of the undo history of its own. */
    void editGestureBegan() override;

    /** An action of the user's begins a step of its own; any edit of the user's comes after the
        loads before it. */
    void userEditBegan (bool beginsStep) override;

private:
    void buildOwnerIds();
    /** A set that the editor's controls or commands make (UserEdit), and no restore, replay or
        MIDI key within them. */
    bool isUsersSet (int index) const noexcept;
    void resolveParameterRoutes();
    ParameterRoute findOwner (const juce::String& id) const noexcept;
    void afterParameterChange();
    bool isDepthClearedWithoutSource (int index, float value) const noexcept;
    int getSnapshotForStores() const noexcept;
    void requestPresetModifiedMark();
    static bool isMessageThreadNow() noexcept;
    void markPresetModifiedIfEdited();
    /** When the host hears of the values a push sets: once the push has let go of the state
        lock, or from the next tick of the hand-over timer. */
    enum class PushReport { afterPush, fromTimer };

    /** [message thread] The push itself: the hand-over timer's, a copy's and
        pushSnapshotToParameters'. */
    void pushSelectedSnapshot (PushReport report, SetsOfPushedSnapshot sets);
    /** Writes snapshot's values back into the host parameters (pushParameterByIndex). */
    void writeSnapshotToParameters (int snapshot, SetsOfPushedSnapshot sets);
    void drainMidiMapQueue();
    void publishEngineDisplay();

    /** Hands the rack tree's "midifx_order" to the rack order Value and to the rack itself: the
        Value notifies its listeners asynchronously, the rack takes the order at once, so that the
        next block already runs it. */
    void applyRackOrder();
    /** [message thread] Hands the rack tree's order to the rack and the rack order Value. */
    void showRackOrder();
    juce::String getRackOrderText();
    void applyMidiMapEvent (const MidiMapEvent& event);

    void renderSlice (juce::MidiBuffer& output, int start, int numSamples,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    /** [audio] The buffer a block's output is written into, holding what the host's buffer holds
        now: the host's buffer itself when it still has the room an earlier block left with it,
        else blockOutput. */
    juce::MidiBuffer& outputBufferFor (juce::MidiBuffer& hostMidi) noexcept;

    /** [audio] Leaves the block's output in the host's buffer. */
    void handOverOutput (juce::MidiBuffer& output, juce::MidiBuffer& hostMidi) noexcept;

    /** Where a buffer's storage lives, as a number to compare, never to read through. */
    static std::uintptr_t addressOf (const juce::MidiBuffer& midi) noexcept;

    bool shouldWriteEmptyBlockMarker() const noexcept;

    std::vector<const ParamBindings*> ownersInDispatchOrder;
    std::array<ParameterRoute, ParameterTable::numParameters> routes {};

    /** The host indices whose values live in the selected snapshot, in rising order (the same for
        every instance). */
    const std::vector<int>* pushedIndices = nullptr;

    juce::Array<MidiMapEvent> midiMapEvents, sliceMapEvents;
    MidiMapQueue midiMapQueue;

    /** Where each slice of a block longer than the prepared largest is rendered before it joins
        the block's output; room for maxEngineBlockMidiBytes, so that it never grows. */
    juce::MidiBuffer sliceOutput;

    /** Where a block's output is written unless the host's buffer has room for it; reserved in
        prepareToPlay with room for a block and for the host's events a bypassed block passes
        on. The block's end exchanges its storage with the host's buffer (see outputBufferFor).
        Audio thread, and prepareToPlay. */
    juce::MidiBuffer blockOutput;
    bool blockOutputHasRoom = false; // false once the host's buffer took its storage

    /** The storage the host's buffer held after the last block: the room given to it, or grown
        there. Only compared with the storage the host hands next, never read through, as the
        host may have freed it. */
    std::uintptr_t roomWithHost = 0;
    HostTransport transport;
    juce::CriticalSection processorLock;

    bool bypassed = false;
    std::atomic<int> currentSnapshot { 0 };
    /** A state document read and converted (see ProcessorState.cpp). */
    struct ReadState;
    ReadState readState (const juce::XmlElement& xml) const;
    /** Makes the editor's trees, the rack order and the scale map of a restore (may throw). */
    void prepareTrees (ReadState& read, bool fullLoad) const;
    /** Applies a state read and prepared; false when it could not, with nothing changed. */
    bool applyState (ReadState& read, bool fullLoad);
    bool applyEnvelopePoints (const juce::ValueTree& points);
    /** The value a save writes for parameter index, with snapshot selected. */
    double savedValue (int index, int snapshot) const;
    /** The value a restore sets parameter index to, with snapshot selected. */
    float restoredValue (const ReadState& read, int index, int snapshot) const noexcept;
    /** Whether parameter index's value lives in a snapshot (the sequencer controls' and the
        Hexa's, the values a push writes back). */
    bool livesInSnapshot (int index) const noexcept;
    /** The snapshot a value of the snapshot parameter selects. */
    static int snapshotNumberOf (float value) noexcept;
    EditorTreesHandOver::Trees editorTreesToSave();

    /** [message thread] The live trees have taken a restore: the rack plays its order, and an
        open editor reloads what it shows. */
    void editorTreesRestored();

    /** The rack's, the scale unit's and the uistate trees: written only on the message thread;
        a restore on a host's thread hands them over (see EditorTreesHandOver). */
    std::unique_ptr<EditorTreesHandOver> editorTrees;

    /** Orders the state calls among themselves: a save and the change a restore makes never
        run at once, nor two such changes (a host's and the editor's preset save or load on
        different threads). Never taken on the audio thread, and taken only through a
        StateCallScope: a host entry may wait for it, so nothing calls into the host under it. */
    juce::CriticalSection stateCallLock;

    /** stateCallLock held for a save, or for a change of the plug-in's values (a restore, a
        snapshot push), whose parameters are set for later (HostNotice::later): once the outermost
        scope has let go of the lock, the host hears of them, and on the message thread the
        editor's trees take a restore. A save calls nothing: a host may answer a report by taking
        a lock it holds while it saves. */
    class StateCallScope
    {
    public:
        /** A save; a change, whose values the host hears of as the outermost scope lets go; or
            a change whose values the hand-over timer tells the host of. */
        enum class Call { save, change, changeToldByTimer };
        enum class Wait { untilLocked, no };

        StateCallScope (Kovastrata2_freeAudioProcessor& owner, Call call, Wait wait);
        ~StateCallScope();

        bool isLocked() const noexcept { return locked; }

    private:
        Kovastrata2_freeAudioProcessor& processor;
        const bool locked;
        const bool toldByItsThread;

        JUCE_DECLARE_NON_COPYABLE (StateCallScope)
    };

    /** How many StateCallScopes hold stateCallLock (one thread's, nested), and whether one of
        them changes values; under the lock. */
    int stateCallDepth = 0;
    bool stateChangedUnderLock = false;

    /** [outside stateCallLock] What a change leaves to do once the lock is free. */
    void afterStateChange() noexcept;

    /** The changes under way whose thread tells the host of their values once it lets go of
        stateCallLock: a host's restore reports them within its own call, on its own thread,
        which the host knows. Meanwhile the hand-over timer leaves values set for later alone,
        so as not to take them over and report them from the plug-in's own thread, where a
        VST 2.4 or VST3 host would hear of them only from a later block. */
    std::atomic<int> changesToldByTheirThread { 0 };

    /** Restores numbered as they start, and the number of the last one applied (under
        stateCallLock): an older restore that gets the lock after a newer one changes nothing. */
    std::atomic<std::uint64_t> restoresStarted { 0 };
    std::uint64_t lastRestoreApplied = 0;

    /** The thread applying a restore, while it does: its parameter sets are not edits. */
    std::atomic<juce::Thread::ThreadID> restoringThread { nullptr };
    bool isRestoringOnThisThread() const noexcept { return restoringThread.load() == juce::Thread::getCurrentThreadId(); }

    std::atomic<bool> initialLoadPending { true };

    // Work asked for off the message thread (host automation on the audio thread, the MIDI
    // routing), carried out by the running hand-over timer on the message thread.
    std::atomic<bool> pushRequested { false };
    std::atomic<bool> presetModifiedRequested { false };
    /** Parameter edits counted, and their count when the last restore began to change the state. */
    std::atomic<std::uint32_t> editsMade { 0 }, editsMadeAtRestore { 0 };
    std::atomic<bool> allNotesOffTimerRequested { false };
    std::atomic<bool> initialLoadTimerRequested { false };
    std::atomic<bool> rackOrderTimerRequested { false };
    std::atomic<bool> midiMapEventsQueued { false };

    // The undo history (ProcessorHistory.cpp). [message thread]
    EditHistory editHistory { undoManager, seqCtrlParams, hexaParams, ParameterTable::numParameters,
                              [this] (int index) { return getParameterByIndex (index); } };
    /** Set by a load on any thread whose point the history could not keep: the message thread
        begins a new history from what it finds. */
    std::atomic<bool> historyRestartRequested { false };
    /** Counts the values set, on any thread, so that the history looks only when one was; and
        their count when it last looked. */
    std::atomic<std::uint32_t> valuesSet { 0 };
    std::uint32_t valuesSetWhenRecorded = 0;

    /** What the user edited since the history last looked: values set on the message thread by
        the editor's controls and commands, which every other set (a host's, a restore's, a MIDI
        key's, a replay's) leaves alone. Written and read on the message thread; atomic, as that
        thread may be another one each time a host drives the window. */
    std::atomic<bool> selectionEdited { false };
    /** By parameter index: the values in no snapshot edited, and the snapshots (bit s) whose
        value of it the user edited; and the snapshots a copy wrote whole. */
    std::array<std::atomic<bool>, ParameterTable::numParameters> editedValues {};
    std::array<std::atomic<std::uint32_t>, ParameterTable::numParameters> editedInSnapshots {};
    std::atomic<std::uint32_t> snapshotsEditedWhole { 0 };
    /** While above 0, the message thread's sets are no edits of the user's. */
    std::atomic<int> setsThatAreNoEdits { 0 };

    /** Marks the set of index for snapshot as the user's edit, where it is one. */
    void noteEdit (int index, int snapshot) noexcept;
    EditHistory::Edits takeEdits();
    /** [any thread] Forgets the edits marked so far. */
    void forgetEdits() noexcept;

    /** [message thread] While one lives, the sets made are no edits of the user's. */
    class NoEdits
    {
    public:
        explicit NoEdits (Kovastrata2_freeAudioProcessor& owner) noexcept : processor (owner) { ++processor.setsThatAreNoEdits; }
        ~NoEdits() { --processor.setsThatAreNoEdits; }

    private:
        Kovastrata2_freeAudioProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE (NoEdits)
    };

    /** Makes a step of the user's edits since the last look, in the current transaction; a load
        since the last look begins a new history first. */
    void recordEditHistory();
    /** recordEditHistory, where a value was set since the last look. */
    void recordEditHistoryIfSet();
    /** Begins a new history from the point the last load left, if one came since the last look:
        true when it did. */
    bool takeLoadedHistory();
    void replayHistory (bool forward);
    /** Under stateCallLock. */
    void replayHistoryStep (bool forward);

    friend struct StateFuzzerAccess;   // the state fuzzer reopens the first-load window

    // The thread applying a restore and the snapshot it selects: its sets go there even if
    // another thread selects another snapshot meanwhile.
    std::atomic<juce::Thread::ThreadID> pinnedThread { nullptr };
    std::atomic<int> pinnedSnapshot { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kovastrata2_freeAudioProcessor)
};

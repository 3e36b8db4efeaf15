#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/KovaHostValueOwnership.h"
#include "core/ParameterTable.h"
#include "core/SetsUnderWay.h"

/** Owns the host parameters' value-tree state, the parameter table and the small state trees
    beside them (uistate, midifx, velocurve, scale) and the rack-order value.
    [message thread: the trees and the Value; parameters from any thread] */
class KovaValueTreeHandler : public KovaHostValueOwnership
{
public:
    explicit KovaValueTreeHandler (juce::AudioProcessor& processor);
    ~KovaValueTreeHandler() override;

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

    /** The snapshot a set stores into, for a value that lives in none. */
    static constexpr int noSnapshot = -1;

    /** The most snapshots whose records a set tells apart (see deliver). */
    static constexpr int maxCountedSnapshots = 16;

    /** When the host hears of a value set here. */
    enum class HostNotice
    {
        now,   // synchronously, from the set
        later  // from the next tellHostOfLaterValues
    };

    /** Sets a parameter by host index, value in the parameter's own units; parameterChangedAt
        hears of it synchronously on the calling thread, and the host as notice says. A caller
        that holds a lock which a host entry may wait for sets its values for later: the host's
        answer may wait for a lock of its own, held by a thread that waits for ours. */
    void setParameterByIndex (int index, float value, HostNotice notice = HostNotice::now);

    /** Tells the host of every value of the plug-in's own set for later (or pushed) that it has
        not heard of yet, as the parameter holds it now, whichever thread set it. A value that a
        set of the host's or a control's has replaced since is not told: the host set it, or the
        control told it, and the host never hears its own sets back. While another thread tells
        the host, that thread tells these values too, and this call returns at once. Values of
        the plug-in's own that keep coming while it reports are told a few passes at most here,
        and the rest is left to the next call: the report ends whatever other threads do. Call it
        holding no lock that a host entry may wait for. A report is no change: the records never
        hear of it. Nothing leaves it as an exception. */
    void tellHostOfLaterValues() noexcept;

    /** True while a value set for later has not been told to the host. */
    bool hasUntoldValues() const noexcept;

    /** True when the parameter's value is the host's or a control's set, not one the plug-in set
        or pushed itself. */
    bool holdsHostsOwnValue (int index) const noexcept override;

    /** Delivers again, to parameterChangedAt, the value of each parameter whose delivery was cut
        short while other threads kept changing it (see deliver), so that the records end with the
        parameter's value. Call it now and then, on a thread that may store into the records. */
    void deliverUnsettledValues();

    /** The current value of a parameter by host index, in its own units. */
    float getParameterByIndex (int index) const;

    /** The value parameter index takes when set to value: limited to its range, on its steps. */
    float valueAsTaken (int index, float value) const;

    const ParameterTable& getParameterTable() const noexcept { return table; }
    const juce::StringArray& getIdList() const noexcept { return table.getIds(); }

    /** The host index of a parameter id, or -1 (a hash look-up prepared when the parameters were
        created; neither allocates nor locks). */
    int getIndexOfId (const juce::String& id) const noexcept;

    juce::ValueTree& getUiStateTree() noexcept     { return uistateTree; }

    /** The uistate tree as a new instance has it; a restore falls back to its values. */
    static juce::ValueTree createDefaultUiState();
    /** The rack's tree and the scale unit's tree as a new instance has them. */
    static juce::ValueTree createDefaultMidiFxTree();
    static juce::ValueTree createDefaultScaleTree();
    juce::ValueTree& getMidiFxTree() noexcept      { return midifxTree; }
    juce::ValueTree& getVeloCurveTree() noexcept   { return velocurveTree; }
    juce::ValueTree& getScaleTree() noexcept       { return scaleTree; }
    juce::Value& getRackOrderValue() noexcept      { return rackOrderValue; }

    /** Means every parameter, where a parameter index is asked for. */
    static constexpr int anyParameter = -1;

    /** While one lives, the sets its thread makes of parameter index, or of every parameter
        (anyParameter), are the user's edits: the editor's controls open one around each value
        they set, and its commands around all they change. No other set is the user's, whatever
        thread it comes on: a host may set parameters on the message thread too. The outermost
        scope of an action (Step::begins) begins a step of the undo history of its own, so that
        one action of the user's is one step, whatever it changes; a control's set within a drag
        joins the step the drag's gesture began (Step::joins), and gestures that begin within a
        scope join its step. A handler of null makes no scope. [message thread] */
    class UserEdit
    {
    public:
        enum class Step
        {
            begins,
            joins
        };

        UserEdit (KovaValueTreeHandler* handler, int index, Step step) noexcept;
        ~UserEdit();

    private:
        KovaValueTreeHandler* const handler;
        const int index;

        JUCE_DECLARE_NON_COPYABLE (UserEdit)
    };

    /** The handler whose parameters state holds, or null for another processor's. */
    static KovaValueTreeHandler* of (juce::AudioProcessorValueTreeState& state) noexcept;

    /** Take back the last step of the undo history, or make it again; nothing when there is
        none. [message thread] */
    virtual void undo();
    virtual void redo();

    /** The undo history: the steps of the user's edits, and of the trees that editors change
        with it. The value-tree state records nothing into it (it has no undo manager): a value
        it hears of may be the host's automation as well as the user's edit. [message thread] */
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

protected:
    /** Creates the 390 host parameters in table order and delivers each default once through
        parameterChangedAt; then builds the extra trees. Called once by the processor's constructor. */
    void createParameters (const juce::String& stateTag);

    /** Every value a host parameter is set to arrives here once, value in the parameter's own
        units, on the thread that set it, before any listener of the parameter hears of it, with
        the snapshot that set chose to store into (noSnapshot for a value that lives in none); a
        report to the host is no change and never arrives, nor does a value pushed back from the
        records (pushParameterByIndex). Each parameter knows its index, so nothing is looked up. */
    virtual void parameterChangedAt (int index, float value, int snapshot) = 0;

    /** The snapshot a set of parameter index that begins now stores into, or noSnapshot. Asked
        once per set, before the parameter takes the value, so that the value the parameter holds
        always names the snapshot it belongs to. */
    virtual int snapshotOfSet (int /*index*/) const noexcept { return noSnapshot; }

    /** A set's value was replaced in its parameter by a pushed one before the set had stored
        it: the parameter may now show the records as they were before that store. */
    virtual void valuePushedOver (int /*index*/) noexcept {}

    /** Called by setParameterByIndex for a value set for later, and by pushParameterByIndex,
        before the parameter stores the value: a report on another thread may run in between. */
    virtual void valueAboutToBeStored (int /*index*/) noexcept {}

    /** Called once pushParameterByIndex has stored a value into the parameter. */
    virtual void valuePushed (int /*index*/) noexcept {}

    /** A control has begun an edit gesture of a parameter (beginChangeGesture), on the thread
        that began it, before the host hears of it. */
    virtual void editGestureBegan() {}

    /** The outermost UserEdit scope has opened, on its thread: beginsStep for an action's. */
    virtual void userEditBegan (bool /*beginsStep*/) {}

    /** True while a UserEdit scope open on this thread names parameter index, or every one. */
    bool isUserEditOnThisThread (int index) const noexcept;

    /** True while any UserEdit scope is open on this thread. */
    bool isWithinUserEditOnThisThread() const noexcept;

    /** Hands value to parameterChangedAt as a set of parameter index would, without setting the
        parameter. */
    void dispatchValue (int index, float value);

    /** Whether a push leaves alone a parameter that holds a value set for the snapshot it
        pushes. A push that follows a selection keeps it: the set came after the selection (the
        host's, say, right after it selected), and the records hold its value, or its thread
        stores it there now. A push after the snapshot's records were replaced whole (a copy into
        it, a step of the undo history) writes over it. */
    enum class SetsOfPushedSnapshot
    {
        keep,
        replace
    };

    /** Writes the value the records of snapshot hold (recordedValue) back into parameter index,
        for the host to hear of from the next tellHostOfLaterValues: no set, so parameterChangedAt
        never hears of it, and a set on another thread that finds it there stores nothing of it.
        A value the parameter holds already is left as it is and not told again, and so is one
        set for snapshot, as sets says. */
    void pushParameterByIndex (int index, int snapshot, SetsOfPushedSnapshot sets) noexcept;

    /** The value the records of snapshot hold for parameter index, in its own units, as a push
        writes it back. [any thread; neither allocates nor locks] */
    virtual float recordedValue (int /*index*/, int /*snapshot*/) const noexcept { return 0.0f; }

    /** Waits until every set that began before this call has ended (see SetsUnderWay). Never
        call it from within a set. */
    void waitForEarlierSets() noexcept { setsUnderWay.waitForEarlierSets(); }

    /** True once every host parameter exists. */
    std::atomic<bool> parametersCreated { false };

    juce::CriticalSection handlerLock;

    /** How much the undo history keeps, in its steps' units (about a byte each): a turn of a knob
        counts under a hundred. At least minUndoSteps steps are kept, however large. */
    static constexpr int undoUnitsKept = 64 * 1024, minUndoSteps = 30;

    juce::UndoManager undoManager { undoUnitsKept, minUndoSteps };
    juce::AudioProcessorValueTreeState valueTreeState;

private:
    void createExtraTrees();

    const ParameterTable& table = ParameterTable::shared();

    /** One host parameter. A float parameter as the value-tree state makes them, which delivers
        each value it takes to parameterChangedAt on the thread that set it, with the value that
        set stored: every set of a parameter (the host's, a control's, ours) passes through
        setValue, a report to the host (sendValueChangedMessageToListeners) never does. The
        value-tree state's own listener keeps one record of the value for all threads, in which
        one thread's notification can stand in for another's set and swallow it. It holds its
        value together with where the value came from (the snapshot a set chose, or a push), in
        one atomic word. */
    class HostParameter;

    juce::Array<HostParameter*> parameterByIndex;

    /** Where a set of a parameter comes from: the host or a control (setValue), the plug-in's own
        set that tells the host at once, or one that leaves that to tellHostOfLaterValues. */
    enum class Origin
    {
        hostOrControl,
        ownTold,
        ownForLater
    };

    void reportUntoldValues() noexcept;
    /** Tells the host of parameter index's value now, where it is still the plug-in's own. */
    void reportValue (int index) noexcept;

    /** True when a set of parameter index to normalised gives back the report under way on this
        thread: the host (or its side of the wrapper) sets the reported value back within its
        answer. The only set of the host's that the plug-in drops. */
    bool isEchoWithinReport (int index, float normalised) const noexcept;

    /** A set of a host parameter (the host's, a control's, ours), on the thread that made it;
        true when it changed the parameter's value. */
    bool take (HostParameter& parameter, int index, float normalised, Origin origin);

    /** Hands value, which parameter index has just taken for snapshot, to parameterChangedAt, and
        then the parameter's own value again for as long as it differs from the one handed on and
        was set for the same snapshot: of two threads that set one parameter at once, the one that
        stores into the parameter last need not be the one that stores into the records last. A
        value another thread set for another snapshot is that thread's to store; one pushed from
        another snapshot is no set at all, while one pushed from the same snapshot read the records
        before this set stored into them: where they were replaced whole since this set took its
        value, it is handed on as a later set's would be; otherwise it only followed a selection,
        is older than the set, and the next push shows the records again. A value that other
        threads keep changing is left, after a few rounds, to deliverUnsettledValues. Neither
        allocates nor locks. */
    void deliver (int index, float value, int snapshot, std::uint32_t replacementsBefore);

    /** How many pushes have written a snapshot's values back after its records were replaced
        whole (SetsOfPushedSnapshot::replace), by snapshot: a set counts them as it takes its
        value, and its delivery tells a push that came later than it from one that only read the
        records before it stored into them. */
    std::atomic<std::uint32_t>& replacementsOf (int snapshot) noexcept;
    std::array<std::atomic<std::uint32_t>, maxCountedSnapshots> replacements {};

    /** The parameters whose delivery was cut short: deliverUnsettledValues hands them on again. */
    std::array<std::atomic<bool>, ParameterTable::numParameters> unsettled {};

    /** Whether the host is still to hear of each parameter's value of the plug-in's own, and
        whether a thread is telling it now. */
    std::array<std::atomic<bool>, ParameterTable::numParameters> untoldToHost {};
    std::atomic<bool> reporting { false };

    /** The parameter a report is telling the host of now, the value it tells and the thread that
        tells it, for as long as the host's answer lasts (one report at a time). */
    std::atomic<int> reportingIndex { -1 };
    std::atomic<float> reportingValue { 0.0f };
    std::atomic<juce::Thread::ThreadID> reportingThread { nullptr };
    class ReportUnderWay;

    /** The UserEdit scopes open: their thread, how deep they nest there (written by that thread
        alone), how many name every parameter, and how many each parameter. */
    std::atomic<juce::Thread::ThreadID> userEditThread { nullptr };
    int userEditDepth = 0;
    std::atomic<int> userEditsOfAny { 0 };
    std::array<std::atomic<std::uint8_t>, ParameterTable::numParameters> userEditsOf {};

    SetsUnderWay setsUnderWay;

    juce::ValueTree uistateTree, midifxTree, velocurveTree, scaleTree;
    juce::Value rackOrderValue;

    JUCE_DECLARE_NON_COPYABLE (KovaValueTreeHandler)
};

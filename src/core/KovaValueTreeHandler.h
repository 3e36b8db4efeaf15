#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterTable.h"

/** Owns the host parameters' value-tree state, the parameter table and the small state trees
    beside them (uistate, midifx, velocurve, scale) and the rack-order value.
    [message thread: the trees and the Value; parameters from any thread] */
class KovaValueTreeHandler
{
public:
    explicit KovaValueTreeHandler (juce::AudioProcessor& processor);
    virtual ~KovaValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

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

    /** Tells the host of every value set for later that it has not heard of yet: each parameter's
        value as it is now, whichever thread set it, and again where the value changed while it
        was told (a set on another thread, or the host's own in its answer). While another thread
        tells it, that thread tells these values too, and this call returns at once. A value that
        keeps changing while it is told (a host automating it faster than it answers) is told a
        few times at most here, and the rest is left to the next call: the report ends whatever
        other threads do. Call it holding no lock that a host entry may wait for. A report is no
        change: the records never hear of it. Nothing leaves it as an exception. */
    void tellHostOfLaterValues() noexcept;

    /** True while a value set for later has not been told to the host. */
    bool hasUntoldValues() const noexcept;

    /** Delivers again, to parameterChangedAt, the value of each parameter whose delivery was cut
        short while other threads kept changing it (see deliver), so that the records end with the
        parameter's value. Call it now and then, on a thread that may store into the records. */
    void deliverUnsettledValues();

    /** The current value of a parameter by host index, in its own units. */
    float getParameterByIndex (int index) const;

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

    void undo();
    void redo();

protected:
    /** Creates the 390 host parameters in table order and delivers each default once through
        parameterChangedAt; then builds the extra trees. Called once by the processor's constructor. */
    void createParameters (const juce::String& stateTag);

    /** Every value a host parameter takes arrives here once, value in the parameter's own units,
        on the thread that set it, before any listener of the parameter hears of it; a report to
        the host is no change and never arrives. Each parameter knows its index, so nothing is
        looked up. */
    virtual void parameterChangedAt (int index, float value) = 0;

    /** Called by setParameterByIndex once a value set for later is marked untold and before the
        parameter stores it: a report on another thread may run in between. */
    virtual void valueAboutToBeStored (int /*index*/) noexcept {}

    /** True once every host parameter exists. */
    std::atomic<bool> parametersCreated { false };

    juce::CriticalSection handlerLock;

    // The undo manager is declared before the value-tree state that points at it, so that it
    // outlives it.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;

private:
    void createExtraTrees();

    const ParameterTable& table = ParameterTable::shared();

    /** One host parameter. A float parameter as the value-tree state makes them, which delivers
        each value it takes to parameterChangedAt on the thread that set it, with the value that
        set stored: every set of a parameter (the host's, a control's, ours) passes through
        setValue, a report to the host (sendValueChangedMessageToListeners) never does. The
        value-tree state's own listener keeps one record of the value for all threads, in which
        one thread's notification can stand in for another's set and swallow it. */
    class HostParameter;

    juce::Array<juce::RangedAudioParameter*> parameterByIndex;

    void reportUntoldValues() noexcept;

    /** Hands value, which parameter index has just taken, to parameterChangedAt, and then the
        parameter's own value again for as long as it differs from the one handed on: of two
        threads that set one parameter at once, the one that stores into the parameter last need
        not be the one that stores into the records last. A value that other threads keep changing
        is left, after a few rounds, to deliverUnsettledValues. Neither allocates nor locks. */
    void deliver (int index, float value);

    /** The parameters whose delivery was cut short: deliverUnsettledValues hands them on again. */
    std::array<std::atomic<bool>, ParameterTable::numParameters> unsettled {};

    /** The parameters set for later whose values the host has not been told yet, and whether a
        thread is telling it now. */
    std::array<std::atomic<bool>, ParameterTable::numParameters> untoldToHost {};
    std::atomic<bool> reporting { false };

    juce::ValueTree uistateTree, midifxTree, velocurveTree, scaleTree;
    juce::Value rackOrderValue;

    JUCE_DECLARE_NON_COPYABLE (KovaValueTreeHandler)
};

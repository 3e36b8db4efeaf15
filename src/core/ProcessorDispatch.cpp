// The processor's parameter dispatch, snapshot push and snapshot copy.

#include "core/Kovastrata2_freeAudioProcessor.h"

int Kovastrata2_freeAudioProcessor::getSnapshotForStores() const noexcept
{
    // A thread id comparison, not the message manager's (locking) check: this runs on the
    // audio thread for every automated value.
    if (pinnedThread.load() == juce::Thread::getCurrentThreadId())
        return pinnedSnapshot.load();

    return currentSnapshot.load();
}

static_assert (SeqCtrlParams::numSnapshots <= KovaValueTreeHandler::maxCountedSnapshots,
               "each snapshot's records count their replacements apart");

int Kovastrata2_freeAudioProcessor::snapshotOfSet (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, ParameterTable::numParameters) && livesInSnapshot (index) ? getSnapshotForStores()
                                                                                                      : noSnapshot;
}

void Kovastrata2_freeAudioProcessor::valuePushedOver (int) noexcept
{
    pushRequested = true;
}

std::vector<const ParamBindings*> Kovastrata2_freeAudioProcessor::getOwnersInDispatchOrder()
{
    // The sequencer controls come first; then the sequencer states in mode order, the modulator
    // records unit by unit within each kind, the macro, mod-unit, chainer and trigger records and
    // the effect models. The first owner whose list holds an id takes it.
    std::vector<const ParamBindings*> owners { &seqCtrlParams.bindings, &acidParams.bindings, &darkParams.bindings,
                                               &m5816Params.bindings, &step16Params.bindings, &hexaParams.bindings,
                                               &euclidParams.bindings };

    const auto addUnits = [&owners] (const auto& records)
    {
        for (const auto& record : records)
            owners.push_back (&record.bindings);
    };

    addUnits (lfoParams);
    addUnits (probLfoParams);
    addUnits (stepLfoParams);
    addUnits (mpeEnvParams);
    addUnits (sahParams);

    for (const auto* owner : { &macroParams.bindings, &modUnitParams.bindings, &chainerParams.bindings, &midiTrigger.bindings })
        owners.push_back (owner);

    for (auto* model : getEffectModels())
        owners.push_back (&model->bindings);

    return owners;
}

Kovastrata2_freeAudioProcessor::ParameterRoute Kovastrata2_freeAudioProcessor::findOwner (const juce::String& id) const noexcept
{
    for (const auto* owner : ownersInDispatchOrder)
        if (const auto position = owner->indexOf (id); position >= 0)
            return { owner, position };

    return {};
}

namespace
{
    /** Each host parameter's owner, as its number in dispatch order (-1 none), and position. */
    struct RoutesByOwnerNumber
    {
        std::array<std::pair<int, int>, ParameterTable::numParameters> routes {};
        std::vector<int> pushedIndices;
    };
}

void Kovastrata2_freeAudioProcessor::resolveParameterRoutes()
{
    ownersInDispatchOrder = getOwnersInDispatchOrder();

    // Every instance's owners list the same ids in the same order (their tables are shared), so
    // the routes are looked up once per process, by the owner's number in dispatch order.
    static const auto shared = [this]
    {
        RoutesByOwnerNumber result;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto route = findOwner (getParameterTable().getId (i));
            const auto ownerNumber = route.owner != nullptr ? (int) (std::find (ownersInDispatchOrder.begin(), ownersInDispatchOrder.end(), route.owner)
                                                                     - ownersInDispatchOrder.begin())
                                                            : -1;
            result.routes[(size_t) i] = { ownerNumber, route.position };

            // Whatever lives in a snapshot shows the selected snapshot's value: a push writes it back.
            if (route.owner != nullptr && route.owner->getBinding (route.position).isInSnapshot())
                result.pushedIndices.push_back (i);
        }

        return result;
    }();

    for (size_t i = 0; i < routes.size(); ++i)
    {
        const auto [ownerNumber, position] = shared.routes[i];
        routes[i] = ownerNumber >= 0 ? ParameterRoute { ownersInDispatchOrder[(size_t) ownerNumber], position } : ParameterRoute {};
    }

    pushedIndices = &shared.pushedIndices;
}

Kovastrata2_freeAudioProcessor::ParameterRoute Kovastrata2_freeAudioProcessor::getParameterRoute (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, ParameterTable::numParameters) ? routes[(size_t) index] : ParameterRoute {};
}

void Kovastrata2_freeAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    if (const auto index = getIndexOfId (id); index >= 0)
    {
        dispatchValue (index, value);
        return;
    }

    // An id that no host parameter carries: the owners are asked in order, as they were for the
    // host parameters' routes.
    if (const auto route = findOwner (id); route.owner != nullptr)
        route.owner->store (route.position, value, getSnapshotForStores());

    afterParameterChange();
}

void Kovastrata2_freeAudioProcessor::parameterChangedAt (int index, float value, int snapshot)
{
    jassert (juce::isPositiveAndBelow (index, ParameterTable::numParameters));

    if (! juce::isPositiveAndBelow (index, ParameterTable::numParameters))
        return;

    const auto& route = routes[(size_t) index];

    if (route.owner != nullptr)
        route.owner->store (route.position, value, snapshot);

    ++valuesSet;
    noteEdit (index, snapshot);

    // Set for a snapshot that another thread has unselected meanwhile: the value is stored where
    // it was set, and the parameter shows the selected snapshot again from the next tick.
    if (snapshot != noSnapshot && snapshot != currentSnapshot.load())
        pushRequested = true;

    if (index == hostIndices.snapshot)
    {
        currentSnapshot = snapshotNumberOf (value);
        pushSnapshotToParameters();
    }
    else if (index == hostIndices.seqMode)
    {
        pushSnapshotToParameters();
    }

    if (! isDepthClearedWithoutSource (index, value))
        afterParameterChange();
}

bool Kovastrata2_freeAudioProcessor::livesInSnapshot (int index) const noexcept
{
    const auto& route = routes[(size_t) index];
    return route.owner != nullptr && route.owner->getBinding (route.position).isInSnapshot();
}

int Kovastrata2_freeAudioProcessor::snapshotNumberOf (float value) noexcept
{
    return juce::jlimit (0, SeqCtrlParams::numSnapshots - 1, ParamStores::truncateToInt (value));
}

bool Kovastrata2_freeAudioProcessor::isDepthClearedWithoutSource (int index, float value) const noexcept
{
    // The window brings such a depth back to 0 as its slot attaches. A depth without a source
    // modulates nothing, so that change is no edit of the user's: opening the window leaves the
    // preset unmarked.
    if (value != 0.0f)
        return false;

    const auto* source = getParameters()[ParameterTable::shared().getSourceOfDepth (index)];
    return source != nullptr && source->getValue() == 0.0f;
}

void Kovastrata2_freeAudioProcessor::afterParameterChange()
{
    if (parametersCreated && ! isRestoringOnThisThread())
        requestPresetModifiedMark();
}

bool Kovastrata2_freeAudioProcessor::isMessageThreadNow() noexcept
{
    // Asked of JUCE as the work is decided: on Linux its message thread moves between threads (a
    // wrapper's own, the host's GUI thread while it drives the window). Its full check takes a
    // lock, which the audio thread never does: only the thread JUCE names its message thread now
    // is asked properly, any other (the audio thread among them) hands the work over. The first
    // comparison reads JUCE's id without its lock, yet races no idle call that moves the loop: our
    // JUCE keeps the id atomic (cmake/juce-patches), and a value a moment old only sends the work
    // to the hand-over timer, or to the locked check.
   #if ! defined (KOVA_JUCE_ATOMIC_MESSAGE_THREAD_ID)
    #error "This unit sees the package's juce_MessageManager.h, whose id is a plain member: it must see the patched copy (cmake/KovaJucePatches.cmake)"
   #endif
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr
           && messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId()
           && messageManager->isThisTheMessageThread();
}

void Kovastrata2_freeAudioProcessor::requestPresetModifiedMark()
{
    ++editsMade;

    // Off the message thread no timer may be started (that may allocate and takes a lock): the
    // running hand-over timer starts the mark's timer there instead.
    if (isMessageThreadNow())
        juce::MultiTimer::startTimer (presetModifiedTimer, presetModifiedDelayMs);
    else
        presetModifiedRequested = true;
}

void Kovastrata2_freeAudioProcessor::markPresetModifiedIfEdited()
{
    // Edits made before the last restore are gone with the state they changed.
    if (editsMade.load() != editsMadeAtRestore.load())
        markPresetModified();
}

void Kovastrata2_freeAudioProcessor::pushSnapshotToParameters()
{
    // While the defaults are delivered at construction the host parameters already show
    // snapshot 0, and a restore sets the values it holds: a push then would only mark the preset
    // modified.
    if (! parametersCreated || isRestoringOnThisThread())
        return;

    // The push notifies the host some 170 times and takes a lock: on any thread but the message
    // thread, as JUCE names it now, the hand-over timer does it. On the message thread it runs
    // at once, yet this may be the host's GUI thread inside its own parameter call, whose
    // wrapper drops what the plug-in reports meanwhile (JUCE's VST3 wrapper all of it, the VST
    // 2.4 wrapper the first value): the host hears of the values from the hand-over timer.
    if (isMessageThreadNow())
        pushSelectedSnapshot (PushReport::fromTimer, SetsOfPushedSnapshot::keep);
    else
        pushRequested = true;
}

void Kovastrata2_freeAudioProcessor::pushSelectedSnapshot (PushReport report, SetsOfPushedSnapshot sets)
{
    // Never into the middle of a restore or a save on another thread, nor waiting for one: the
    // next tick of the hand-over timer tries again. The host hears of the values once the lock
    // is free, or from the timer.
    const StateCallScope stateCall (*this,
                                    report == PushReport::afterPush ? StateCallScope::Call::change
                                                                    : StateCallScope::Call::changeToldByTimer,
                                    StateCallScope::Wait::no);

    if (! stateCall.isLocked())
    {
        pushRequested = true;
        return;
    }

    const juce::ScopedLock sl (processorLock);
    writeSnapshotToParameters (currentSnapshot.load(), sets);
}

void Kovastrata2_freeAudioProcessor::writeSnapshotToParameters (int snapshot, SetsOfPushedSnapshot sets)
{
    // Each value goes back as its binding reads it: a depth as the knob value, never as the shaped
    // value the engines use. It is no set: nothing is stored, so a push that another thread's
    // selection overtakes writes into no snapshot, and the next push brings the parameters to the
    // newly selected one.
    for (const auto index : *pushedIndices)
        pushParameterByIndex (index, snapshot, sets);
}

float Kovastrata2_freeAudioProcessor::recordedValue (int index, int snapshot) const noexcept
{
    const auto& route = routes[(size_t) index];
    return route.owner != nullptr ? (float) route.owner->load (route.position, snapshot) : 0.0f;
}

void Kovastrata2_freeAudioProcessor::copySnapshotData (int from, int to)
{
    jassert (juce::isPositiveAndBelow (from, SeqCtrlParams::numSnapshots) && juce::isPositiveAndBelow (to, SeqCtrlParams::numSnapshots));

    if (! juce::isPositiveAndBelow (from, SeqCtrlParams::numSnapshots) || ! juce::isPositiveAndBelow (to, SeqCtrlParams::numSnapshots))
        return;

    // The copy is a step of the undo history of its own.
    beginUndoStep();

    {
        // A save holds the snapshots and the parameters from before the copy or after it.
        const StateCallScope stateCall (*this, StateCallScope::Call::change, StateCallScope::Wait::untilLocked);

        {
            const juce::ScopedLock sl (processorLock);
            seqCtrlParams.snapshots[(size_t) to] = seqCtrlParams.snapshots[(size_t) from];
            hexaParams.snapshots[(size_t) to] = hexaParams.snapshots[(size_t) from];
            snapshotsEditedWhole.fetch_or (1u << (unsigned) to);
        }

        // The engine plays the selected snapshot's values: its knobs, and the host, show them too.
        if (to == currentSnapshot.load())
            pushSelectedSnapshot (PushReport::afterPush, SetsOfPushedSnapshot::replace);
    }

    recordEditHistory();
    requestPresetModifiedMark();
}

void Kovastrata2_freeAudioProcessor::resetSnapshotData()
{
    hexaParams.resetToDefaults();
    seqCtrlParams.resetToDefaults();
}

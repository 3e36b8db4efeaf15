// The processor's parameter dispatch, snapshot push and snapshot copy.

#include "core/Kovastrata2_freeAudioProcessor.h"

namespace
{
    // Host indices of the per-snapshot parameters (see the parameter table).
    constexpr int firstSeqCtrlGroupIndex = 5;      // 14 groups of five from "seq_dir"
    constexpr int numPushedSeqCtrlGroups = 14;
    constexpr int veloGlobalStepIndex = 75;
    constexpr int gateGlobalStepIndex = 76;
    constexpr int pitchShiftIndex = 77;
    constexpr int hexaStepActIndex = 117;
    constexpr int hexaStepActCompanionIndex = 122;
    constexpr int hexaCenterStepActIndex = 132;
    constexpr int hexaCenterStepActCompanionIndex = 139;
    constexpr int hexaStepOctIndex = 153;
    constexpr int hexaStepOctCompanionIndex = 158;
    constexpr int hexaTrigProbIndex = 168;
    constexpr int hexaSlurProbIndex = 173;
    constexpr int hexaAccProbIndex = 178;

    /** Marks the calling thread as pushing a snapshot for the scope's life; a push nested in
        another (a listener selecting a snapshot) restores the outer one when it ends. */
    class PushPin
    {
    public:
        PushPin (std::atomic<juce::Thread::ThreadID>& threadToSet, std::atomic<int>& snapshotToSet, int snapshot) noexcept
            : thread (threadToSet), pinnedSnapshot (snapshotToSet),
              previousThread (threadToSet.load()), previousSnapshot (snapshotToSet.load())
        {
            pinnedSnapshot = snapshot;
            thread = juce::Thread::getCurrentThreadId();
        }

        ~PushPin()
        {
            thread = previousThread;
            pinnedSnapshot = previousSnapshot;
        }

    private:
        std::atomic<juce::Thread::ThreadID>& thread;
        std::atomic<int>& pinnedSnapshot;
        const juce::Thread::ThreadID previousThread;
        const int previousSnapshot;

        JUCE_DECLARE_NON_COPYABLE (PushPin)
    };
}

void Kovastrata2_freeAudioProcessor::noteMessageThread() noexcept
{
    // Called where the message manager's own check is affordable: at construction and from the
    // processor's timers, which always run on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId = juce::Thread::getCurrentThreadId();
}

bool Kovastrata2_freeAudioProcessor::isOnMessageThread() const noexcept
{
    // Until the message thread is known, work is handed over to the timers, which is always safe.
    const auto messageThread = messageThreadId.load();
    return messageThread != nullptr && messageThread == juce::Thread::getCurrentThreadId();
}

int Kovastrata2_freeAudioProcessor::getSnapshotForStores() const noexcept
{
    // A thread id comparison, not the message manager's (locking) check: this runs on the
    // audio thread for every automated value.
    if (pushingThread.load() == juce::Thread::getCurrentThreadId())
        return pushedSnapshot.load();

    return currentSnapshot.load();
}

void Kovastrata2_freeAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    if (seqCtrlParams.setParameterIfOwned (id, value, getSnapshotForStores()))
    {
        if (id == "snapshot_snap")
        {
            currentSnapshot = juce::jlimit (0, SeqCtrlParams::numSnapshots - 1, (int) value);

            // While the defaults are delivered at construction the host parameters already show
            // snapshot 0. A push then would only reach a host that is still setting the plug-in
            // up (from the plug-in's message thread, where a Linux host builds it elsewhere).
            if (parametersCreated)
                pushSnapshotToParameters();
        }
        else if (id == "seq_mode" && parametersCreated)
        {
            pushSnapshotToParameters();
        }
    }
    else
    {
        offerToOwners (id, value);
    }

    if (! restoringState && parametersCreated)
        requestPresetModifiedMark();
}

void Kovastrata2_freeAudioProcessor::offerToOwners (const juce::String& id, float value)
{
    const auto snapshot = getSnapshotForStores();

    if (acidParams.setParameterIfOwned (id, value, snapshot)
        || darkParams.setParameterIfOwned (id, value, snapshot)
        || m5816Params.setParameterIfOwned (id, value, snapshot)
        || step16Params.setParameterIfOwned (id, value, snapshot)
        || hexaParams.setParameterIfOwned (id, value, snapshot)
        || euclidParams.setParameterIfOwned (id, value, snapshot))
        return;

    const auto offerToUnits = [&id, value] (auto& records)
    {
        for (auto& record : records)
            if (record.setParameterIfOwned (id, value))
                return true;

        return false;
    };

    if (offerToUnits (lfoParams) || offerToUnits (probLfoParams) || offerToUnits (stepLfoParams)
        || offerToUnits (mpeEnvParams) || offerToUnits (sahParams))
        return;

    if (macroParams.setParameterIfOwned (id, value)
        || modUnitParams.setParameterIfOwned (id, value)
        || chainerParams.setParameterIfOwned (id, value)
        || midiTrigger.setParameterIfOwned (id, value))
        return;

    for (auto* model : getEffectModels())
        if (model->setParameterIfOwned (id, value))
            return;
}

void Kovastrata2_freeAudioProcessor::requestPresetModifiedMark()
{
    // Starting a timer takes a lock and may allocate: off the message thread the running
    // hand-over timer does it instead.
    if (isOnMessageThread())
        juce::MultiTimer::startTimer (presetModifiedTimer, 300);
    else
        presetModifiedRequested = true;
}

void Kovastrata2_freeAudioProcessor::pushSnapshotToParameters()
{
    if (restoringState)
        return;

    // The push notifies the host some 170 times and takes a lock: never on the audio thread.
    if (! isOnMessageThread())
    {
        pushRequested = true;
        return;
    }

    const juce::ScopedLock sl (processorLock);
    const auto s = (size_t) currentSnapshot.load();
    const PushPin pin (pushingThread, pushedSnapshot, (int) s);
    const auto& control = seqCtrlParams.snapshots[s];
    const auto& hexa = hexaParams.snapshots[s];

    // Depths go back as the knob values, never as the shaped values the engines use, so that a
    // push does not shape them a second time.
    const auto pushGroup = [this] (int index, const ModulatableValue& group)
    {
        setParameterByIndex (index, group.value.load());

        for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
        {
            setParameterByIndex (index + 1 + slot, (float) group.source[(size_t) slot].load());
            setParameterByIndex (index + 3 + slot, group.getRawDepth (slot));
        }
    };

    for (int g = 0; g < numPushedSeqCtrlGroups; ++g)
        pushGroup (firstSeqCtrlGroupIndex + 5 * g, control[(SeqCtrlGroup) g]);

    setParameterByIndex (veloGlobalStepIndex, control.veloGlobalStep ? 1.0f : 0.0f);
    setParameterByIndex (gateGlobalStepIndex, control.gateGlobalStep ? 1.0f : 0.0f);
    pushGroup (pitchShiftIndex, control[SeqCtrlGroup::pShift]);

    for (int c = 0; c < HexaSnapshot::numCells; ++c)
    {
        const auto cell = (size_t) c;
        setParameterByIndex (firstHexaPitchIndex + c, hexa.pitch[cell].load());

        for (int slot = 0; slot < HexaSnapshot::numSlots; ++slot)
        {
            setParameterByIndex (firstHexaPitchCompanionIndex + 4 * c + slot, (float) hexa.pitchSource[cell][(size_t) slot].load());
            setParameterByIndex (firstHexaPitchCompanionIndex + 4 * c + 2 + slot, (float) hexa.getRawDepth (HexaGroup::pitch, c, slot));
        }
    }

    const auto pushWeights = [this, &hexa] (HexaGroup group, int valueIndex, int companionIndex,
                                            const auto& values, const auto& sources)
    {
        for (size_t k = 0; k < values.size(); ++k)
        {
            setParameterByIndex (valueIndex + (int) k, values[k].load());
            setParameterByIndex (companionIndex + 2 * (int) k, (float) sources[k].load());
            setParameterByIndex (companionIndex + 2 * (int) k + 1, (float) hexa.getRawDepth (group, (int) k, 0));
        }
    };

    pushWeights (HexaGroup::stepAct, hexaStepActIndex, hexaStepActCompanionIndex, hexa.stepAct, hexa.stepActSource);
    pushWeights (HexaGroup::centerStepAct, hexaCenterStepActIndex, hexaCenterStepActCompanionIndex, hexa.centerStepAct, hexa.centerStepActSource);
    pushWeights (HexaGroup::stepOct, hexaStepOctIndex, hexaStepOctCompanionIndex, hexa.stepOct, hexa.stepOctSource);

    const auto pushProbability = [this, &hexa] (HexaGroup group, int index, double value, const auto& sources)
    {
        setParameterByIndex (index, (float) value);

        for (int slot = 0; slot < HexaSnapshot::numSlots; ++slot)
        {
            setParameterByIndex (index + 1 + slot, (float) sources[(size_t) slot].load());
            setParameterByIndex (index + 3 + slot, (float) hexa.getRawDepth (group, 0, slot));
        }
    };

    pushProbability (HexaGroup::trigProb, hexaTrigProbIndex, hexa.trigProb.load(), hexa.trigProbSource);
    pushProbability (HexaGroup::slurProb, hexaSlurProbIndex, hexa.slurProb.load(), hexa.slurProbSource);
    pushProbability (HexaGroup::accProb, hexaAccProbIndex, hexa.accProb.load(), hexa.accProbSource);
}

void Kovastrata2_freeAudioProcessor::copySnapshotData (int from, int to)
{
    jassert (juce::isPositiveAndBelow (from, SeqCtrlParams::numSnapshots) && juce::isPositiveAndBelow (to, SeqCtrlParams::numSnapshots));

    if (! juce::isPositiveAndBelow (from, SeqCtrlParams::numSnapshots) || ! juce::isPositiveAndBelow (to, SeqCtrlParams::numSnapshots))
        return;

    const juce::ScopedLock sl (processorLock);
    seqCtrlParams.snapshots[(size_t) to] = seqCtrlParams.snapshots[(size_t) from];
    hexaParams.snapshots[(size_t) to] = hexaParams.snapshots[(size_t) from];
}

void Kovastrata2_freeAudioProcessor::resetSnapshotData()
{
    hexaParams.resetToDefaults();
    seqCtrlParams.resetToDefaults();
}

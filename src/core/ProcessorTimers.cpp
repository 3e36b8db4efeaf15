// The processor's MIDI input routing, its timers and its tree listener.

#include "core/Kovastrata2_freeAudioProcessor.h"

namespace
{
    constexpr int noKey = 129;
    constexpr int numTransposeKeys = 25;
    constexpr int numSnapshotKeys = 12;

    constexpr int allNotesOffDelayMs = 5;
    constexpr int rackOrderDelayMs = 10;
    constexpr int initialLoadAfterRestoreMs = 500;
}

void Kovastrata2_freeAudioProcessor::loadMidiMapBaseNotes()
{
    // Any value outside the MIDI range is no key: -1 would otherwise make notes 0..23 transpose keys.
    const auto keyOf = [this] (const char* property, int defaultNote)
    {
        const auto note = (int) midiMapStateTree.getProperty (property, defaultNote);
        return juce::isPositiveAndBelow (note, 128) ? note : noKey;
    };

    transpData.baseNote.exchange (keyOf ("midimap_tp", 60));
    chainerParams.snapshotKeyBase.exchange (keyOf ("midimap_snap", 36));
    midiTrigger.triggerNote.exchange (keyOf ("midimap_trig", 48));
}

void Kovastrata2_freeAudioProcessor::routeMidiInputNotes (const juce::MidiBuffer& midi) noexcept
{
    const auto transposeBase = transpData.midiCtrl ? transpData.baseNote.load() : noKey;
    const auto snapshotBase = chainerParams.snapMidi ? chainerParams.snapshotKeyBase.load() : noKey;
    const auto triggerKey = midiTrigger.on ? midiTrigger.triggerNote.load() : noKey;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;

        const auto status = metadata.data[0] & 0xf0;

        if (status != 0x90 && status != 0x80)
            continue;

        const int note = metadata.data[1];
        const auto keyDown = status == 0x90 && metadata.data[2] > 0;
        const auto offset = metadata.samplePosition;
        MidiMapEvent event;

        if (note >= transposeBase && note < transposeBase + numTransposeKeys)
        {
            if (! keyDown)
                continue;

            event = { MidiMapEvent::transposeKey, offset, 1, note };
        }
        else if (note >= snapshotBase && note < snapshotBase + numSnapshotKeys)
        {
            if (! keyDown)
                continue;

            event = { MidiMapEvent::snapshotKey, offset, 1, note };
        }
        else if (note == triggerKey)
        {
            event = { MidiMapEvent::triggerKey, offset, keyDown ? 1 : 0, note };
        }
        else
        {
            continue;
        }

        // Both lists hold far more than a block's worth of keys; beyond that, keys are dropped
        // rather than allocating on the audio thread.
        if (midiMapEvents.size() < MidiMapQueue::capacity)
            midiMapEvents.add (event);

        midiMapQueue.push (event);
    }

    midiMapEventsQueued = true;
}

void Kovastrata2_freeAudioProcessor::drainMidiMapQueue()
{
    // A key plays the plug-in: what it selects or transposes is no edit to take back.
    const NoEdits playing (*this);
    MidiMapEvent event;

    while (midiMapQueue.pop (event))
        applyMidiMapEvent (event);
}

void Kovastrata2_freeAudioProcessor::applyMidiMapEvent (const MidiMapEvent& event)
{
    switch (event.type)
    {
        case MidiMapEvent::transposeKey:
        {
            const auto amount = juce::jlimit (-12, 12, event.note - transpData.baseNote.load() - 12);
            setParameterByIndex (hostIndices.fxTranspose, (float) amount);
            break;
        }

        case MidiMapEvent::snapshotKey:
        {
            const auto key = event.note - chainerParams.snapshotKeyBase.load();

            if ((int) getParameterByIndex (hostIndices.snapshot) != key)
                setParameterByIndex (hostIndices.snapshot, (float) juce::jlimit (0, 11, key));

            break;
        }

        case MidiMapEvent::triggerKey:
        default:
            break;
    }
}

void Kovastrata2_freeAudioProcessor::timerCallback (int timerId)
{
    // Timers run where JUCE dispatches its messages, which is its message thread at that moment
    // wherever the host has moved it: the work is done here without asking again.
    if (timerId != handOverTimer)
        juce::MultiTimer::stopTimer (timerId);

    switch (timerId)
    {
        case rackOrderTimer:
            showRackOrder();
            break;

        case presetModifiedTimer:
            markPresetModifiedIfEdited();
            break;

        case allNotesOffTimer:
            if (engine != nullptr)
                engine->requestAllNotesOff();
            break;

        case initialLoadTimer:
            initialLoadPending = false;
            break;

        case handOverTimer:
            if (midiMapEventsQueued.exchange (false))
                drainMidiMapQueue();

            if (pushRequested.exchange (false))
                pushSelectedSnapshot (PushReport::afterPush, SetsOfPushedSnapshot::keep);

            // What a delivery or a report left for later: the records take the parameters' values
            // (other threads' sets, no edits here) and the host hears of what it has not.
            {
                const NoEdits delivering (*this);
                deliverUnsettledValues();
            }

            // A change whose own thread tells its values is left to it.
            if (hasUntoldValues() && changesToldByTheirThread.load() == 0)
                tellHostOfLaterValues();

            // The undo history: a load begins it anew, and the user's edits join the current step.
            takeLoadedHistory();
            recordEditHistoryIfSet();

            if (presetModifiedRequested.exchange (false))
                juce::MultiTimer::startTimer (presetModifiedTimer, presetModifiedDelayMs);

            if (allNotesOffTimerRequested.exchange (false))
                juce::MultiTimer::startTimer (allNotesOffTimer, allNotesOffDelayMs);

            if (initialLoadTimerRequested.exchange (false))
                juce::MultiTimer::startTimer (initialLoadTimer, initialLoadAfterRestoreMs);

            if (rackOrderTimerRequested.exchange (false))
                juce::MultiTimer::startTimer (rackOrderTimer, rackOrderDelayMs);

            publishEngineDisplay();

            break;

        default:
            break;
    }
}

void Kovastrata2_freeAudioProcessor::applyRackOrder()
{
    // The Value is read on the message thread, as JUCE names it now: elsewhere the rack-order
    // timer sets it, while the rack plays the new order from its next block.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        showRackOrder();
        return;
    }

    engine->getRack().setOrderText (getRackOrderText());
    rackOrderTimerRequested = true;
}

void Kovastrata2_freeAudioProcessor::showRackOrder()
{
    const auto order = getRackOrderText();
    engine->getRack().setOrderText (order);
    getRackOrderValue() = order;
}

juce::String Kovastrata2_freeAudioProcessor::getRackOrderText()
{
    return getMidiFxTree().getProperty ("midifx_order", juce::String()).toString();
}

void Kovastrata2_freeAudioProcessor::publishEngineDisplay()
{
    // The audio thread publishes through atomics; the editor's Values change here, on the
    // message thread, so that no message is posted from the audio thread.
    const auto step = engine->currentStepDisplay.load();
    const auto chainerPosition = engine->chainerPositionDisplay.load();

    if ((int) currentStepValue.getValue() != step)
        currentStepValue = step;

    if ((int) chainerPositionValue.getValue() != chainerPosition)
        chainerPositionValue = chainerPosition;

    engine->getRecorder().publishToValues();
    engine->getModulationRecords().publishDisplays();

    // The unit levels are made and published only while the editor that shows them is open.
    modDisplayValues.shown.store (getActiveEditor() != nullptr);
}

void Kovastrata2_freeAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == juce::Identifier ("scale_map"))
        scaleData.setScaleText (getScaleTree().getProperty ("scale_map", juce::String()).toString());
    else if (property == juce::Identifier ("midifx_order"))
    {
        // A restore changes the order too: the running timer starts the rack order's, as
        // starting a timer may allocate where a failure ends the host.
        if (getMidiFxTree().hasProperty ("midifx_order"))
            rackOrderTimerRequested = true;
    }
    else if (tree.getType() == midiMapStateTree.getType())
    {
        // A key chosen in the map window acts from the next block on, and is kept for the next
        // instance; the window says when it cannot be.
        loadMidiMapBaseNotes();

        if (const auto saved = saveSettings(); ! saved && onSettingsSaveFailure != nullptr)
            onSettingsSaveFailure (saved);
    }
}

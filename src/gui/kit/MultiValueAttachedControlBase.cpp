/*
 * Passes parameter changes to a derived control's setValue, and the control's own changes back to
 * the parameters. The atomic lastValues carry values from other threads to the message thread,
 * where one update shows them all.
 */
#include "MultiValueAttachedControlBase.h"

MultiValueAttachedControlBase::MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& s,
                                                              const juce::StringArray& ids)
    : state (s), paramIDs (ids), lastValues ((size_t) ids.size())
{
    for (int i = 0; i < paramIDs.size(); ++i)
    {
        state.addParameterListener (paramIDs[i], this);
        lastValues[(size_t) i].store (0.0f);
    }
}

// Must run while the derived object still exists, since a change reported later would call its
// setValue.
void MultiValueAttachedControlBase::removeListeners()
{
    for (const auto& id : paramIDs)
        state.removeParameterListener (id, this);
}

void MultiValueAttachedControlBase::parameterChanged (const juce::String& paramID, float newValue)
{
    const auto index = paramIDs.indexOf (paramID);

    if (index < 0)
        return;

    lastValues[(size_t) index].store (newValue);

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // A value stored by another thread may still wait for its update; show it first, so a
        // change here does not leave the other thumbs stale.
        handleUpdateNowIfNeeded();
        setValue (paramID, newValue);
    }
    else
    {
        // Triggers that come before the update runs merge into one, so only the latest value of
        // each parameter is shown.
        triggerAsyncUpdate();
    }
}

void MultiValueAttachedControlBase::handleAsyncUpdate()
{
    for (int i = 0; i < paramIDs.size(); ++i)
        setValue (paramIDs[i], lastValues[(size_t) i].load());
}

void MultiValueAttachedControlBase::setNewDenormalisedValue (const juce::String& paramID, float value)
{
    if (auto* parameter = state.getParameter (paramID))
    {
        const auto normalised = parameter->convertTo0to1 (value);

        // Compared in normalised form, so a control that writes back the value it was just shown
        // causes no further notification.
        if (parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
    }
}

// Goes through parameterChanged so that lastValues is filled as well. It calls the pure virtual
// setValue, so the derived object must be ready for that.
void MultiValueAttachedControlBase::sendInitialUpdate()
{
    for (const auto& id : paramIDs)
        if (auto* value = state.getRawParameterValue (id))
            parameterChanged (id, value->load());
}

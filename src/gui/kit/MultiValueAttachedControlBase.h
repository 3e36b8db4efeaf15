#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** Binds one control to several parameters of a value-tree state. Parameter changes may arrive on
    any thread: on the message thread they reach the control at once; from any other thread the
    last value of each parameter is kept and one asynchronous update applies them all. */
class MultiValueAttachedControlBase : public juce::AudioProcessorValueTreeState::Listener,
                                      public juce::AsyncUpdater
{
public:
    /** Starts listening to each parameter; every last value starts at 0. [message thread] */
    MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState&, const juce::StringArray& paramIDs);
    ~MultiValueAttachedControlBase() override = default;

    /** Stops listening to every parameter. Call from the derived destructor. [message thread] */
    void removeListeners();

    /** [any thread] */
    void parameterChanged (const juce::String& paramID, float newValue) override;

    /** Shows a value (in the parameter's own units) on the control. [message thread] */
    virtual void setValue (const juce::String& paramID, float value) = 0;

    /** Shows the last value of every parameter, in order. [message thread] */
    void handleAsyncUpdate() override;

    /** Writes a value in the parameter's own units; only a change is reported to the host. */
    void setNewDenormalisedValue (const juce::String& paramID, float value);

    /** Shows every existing parameter's current value. [message thread] */
    void sendInitialUpdate();

protected:
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray paramIDs;

private:
    /** One per id, in paramIDs order: written by whichever thread reports a change, read by the
        message thread. */
    std::vector<std::atomic<float>> lastValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiValueAttachedControlBase)
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KovaValueTreeHandler.h"

/** Makes an attachment of the control to the parameter id, or none when the state has no such
    parameter: the framework's own attachment asserts on an unknown id, and several panels bind
    ids that this edition's parameter table does not hold. The control then keeps its own range
    and value and moves freely. [message thread] */
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> makeAttachmentIfPresent (juce::AudioProcessorValueTreeState& state,
                                                     const juce::String& id,
                                                     Control& control)
{
    if (state.getParameter (id) == nullptr)
        return {};

    return std::make_unique<Attachment> (state, id, control);
}

/** A control's tie to one host parameter: it shows the parameter's value as it changes, on any
    thread (on the message thread at once, from elsewhere asynchronously), and sets what the user
    chose as the user's edit (KovaValueTreeHandler::UserEdit), which the undo history takes in and
    a host's set never is. [message thread] */
class KovaParameterBinding
{
public:
    using Step = KovaValueTreeHandler::UserEdit::Step;

    /** The state must hold parameterId; show gets each value in the parameter's own units. */
    KovaParameterBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                          std::function<void (float)> show);

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

    /** Shows the parameter's current value. */
    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

    /** Sets value (own units) where it differs from the parameter's: within a gesture already
        begun (Step::joins), or as an action of its own (Step::begins). */
    void setValue (float value, Step step);

    /** Sets value (own units) where it differs, within a gesture of its own: an action. */
    void setValueAsCompleteGesture (float value);

    void beginGesture() { attachment.beginGesture(); }
    void endGesture() { attachment.endGesture(); }

private:
    juce::RangedAudioParameter& parameter;
    KovaValueTreeHandler* const handler;
    const int index;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (KovaParameterBinding)
};

/** A slider bound to a host parameter, as the framework's slider attachment binds it (the
    parameter's range, text and default for a double-click): a value set while the slider is
    dragged (the mouse, a wheel, the keys, a double-click and the text box all drag it) joins the
    drag's gesture; any other is an action of its own. [message thread] */
class KovaSliderAttachment : private juce::Slider::Listener
{
public:
    KovaSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~KovaSliderAttachment() override;

private:
    void show (float value);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    KovaParameterBinding binding;
    bool ignoreCallbacks = false, dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaSliderAttachment)
};

/** A button bound to a host parameter: its toggle state is the parameter's value (on at 0.5 and
    above), and a click sets it as a whole gesture, an action of its own. [message thread] */
class KovaButtonAttachment : private juce::Button::Listener
{
public:
    KovaButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~KovaButtonAttachment() override;

private:
    void show (float value);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    KovaParameterBinding binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaButtonAttachment)
};

/** A combo box bound to a host parameter: its items spread evenly over the parameter's range, and
    a choice sets it as a whole gesture, an action of its own. [message thread] */
class KovaComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    KovaComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& comboBox);
    ~KovaComboBoxAttachment() override;

private:
    void show (float value);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    KovaParameterBinding binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaComboBoxAttachment)
};

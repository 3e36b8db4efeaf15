/*
 * Ties sliders, buttons and combo boxes to parameters through a KovaParameterBinding each. A
 * parameter's value arrives at show, which sets the control with ignoreCallbacks raised, so the
 * control's own notification is not taken for the user's edit. A user's change takes the other
 * way: the listener callback hands it to the binding, which sets the parameter inside a UserEdit
 * scope. Constructors show the current value first and start listening last.
 */
#include "ParameterAttachments.h"

namespace
{
    juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        auto* parameter = state.getParameter (id);
        jassert (parameter != nullptr); // makeAttachmentIfPresent binds only the ids the state holds
        return *parameter;
    }

    /** The parameter's range for a slider, converting and snapping exactly as the parameter does,
        whatever range the slider is given later. */
    juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
    {
        // Copied, and captured by value below, so the slider's functions do not depend on the
        // parameter's range object.
        const auto range = parameter.getNormalisableRange();

        // Keeps the parameter's skew, interval and conversion functions but swaps in the ends the
        // slider passes. A linear 0 to 10 range asked about 0 to 20 turns 0.5 into 10, not 5.
        const auto within = [range] (double start, double end)
        {
            auto moved = range;
            moved.start = (float) start;
            moved.end = (float) end;
            return moved;
        };

        juce::NormalisableRange<double> result {
            (double) range.start, (double) range.end,
            [within] (double start, double end, double normalised) { return (double) within (start, end).convertFrom0to1 ((float) normalised); },
            [within] (double start, double end, double value) { return (double) within (start, end).convertTo0to1 ((float) value); },
            [within] (double start, double end, double value) { return (double) within (start, end).snapToLegalValue ((float) value); }
        };

        // The constructor that takes functions leaves these three at their defaults. The slider
        // reads the interval to choose how many decimals it shows.
        result.interval = range.interval;
        result.skew = range.skew;
        result.symmetricSkew = range.symmetricSkew;
        return result;
    }
}

//==============================================================================
KovaParameterBinding::KovaParameterBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                            std::function<void (float)> show)
    : parameter (parameterOf (state, parameterId)),
      handler (KovaValueTreeHandler::of (state)),
      index (handler != nullptr ? handler->getIndexOfId (parameterId) : KovaValueTreeHandler::anyParameter),
      attachment (parameter, std::move (show), nullptr)
{
}

void KovaParameterBinding::setValue (float value, Step step)
{
    // Has to be a named object: it lasts to the end of the method, so the set below happens inside
    // the edit.
    const KovaValueTreeHandler::UserEdit edit (handler, index, step);
    // Sends no gesture of its own; for a drag, the slider attachment opens and closes one around
    // the calls.
    attachment.setValueAsPartOfGesture (value);
}

void KovaParameterBinding::setValueAsCompleteGesture (float value)
{
    // A complete gesture is an action by itself, so it begins a new step and never joins an
    // earlier one.
    const KovaValueTreeHandler::UserEdit edit (handler, index, Step::begins);
    attachment.setValueAsCompleteGesture (value);
}

//==============================================================================
KovaSliderAttachment::KovaSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                            juce::Slider& s)
    : slider (s), binding (state, parameterId, [this] (float value) { show (value); })
{
    auto& parameter = binding.getParameter();
    // The parameter reads text into a normalised value, while the slider works in the parameter's
    // own units, so the result is converted back.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    {
        return (double) parameter.convertFrom0to1 (parameter.getValueForText (text));
    };
    slider.textFromValueFunction = [&parameter] (double value)
    {
        // The reverse path: the slider's value is normalised before the parameter formats it. The
        // 0 sets no length limit.
        return parameter.getText (parameter.convertTo0to1 ((float) value), 0);
    };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    // Must come before the initial update, or the first value would be clipped to the range the
    // slider had before.
    slider.setNormalisableRange (sliderRangeOf (parameter));

    binding.sendInitialUpdate();
    // Setting a slider to the value it already holds notifies no one, so this call makes sure its
    // valueChanged runs at least once.
    slider.valueChanged();
    slider.addListener (this);
}

KovaSliderAttachment::~KovaSliderAttachment()
{
    slider.removeListener (this);

    // A drag cut short by the slider's end still ends its gesture for the host.
    if (dragging)
        binding.endGesture();
}

void KovaSliderAttachment::show (float value)
{
    // The notification must be synchronous: a later one would arrive after the flag is restored
    // and be written back as an edit. The setter restores the earlier flag value on exit.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void KovaSliderAttachment::sliderValueChanged (juce::Slider*)
{
    // Changes during a drag join one undo step, however many there are; a change outside a drag
    // begins its own.
    if (! ignoreCallbacks)
        binding.setValue ((float) slider.getValue(), dragging ? KovaParameterBinding::Step::joins : KovaParameterBinding::Step::begins);
}

void KovaSliderAttachment::sliderDragStarted (juce::Slider*)
{
    // Set before the first change of the drag arrives, so that this change already joins.
    dragging = true;
    binding.beginGesture();
}

void KovaSliderAttachment::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    binding.endGesture();
}

//==============================================================================
KovaButtonAttachment::KovaButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                            juce::Button& b)
    : button (b), binding (state, parameterId, [this] (float value) { show (value); })
{
    binding.sendInitialUpdate();
    button.addListener (this);
}

KovaButtonAttachment::~KovaButtonAttachment()
{
    button.removeListener (this);
}

void KovaButtonAttachment::show (float value)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    // A toggle has two states, so 0.5 and above counts as on. Other listeners of the button still
    // hear the change; only this attachment ignores it.
    button.setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void KovaButtonAttachment::buttonClicked (juce::Button*)
{
    // The button has already switched when it reports the click, so its toggle state is the new
    // value.
    if (! ignoreCallbacks)
        binding.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
KovaComboBoxAttachment::KovaComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                                juce::ComboBox& c)
    : comboBox (c), binding (state, parameterId, [this] (float value) { show (value); })
{
    // The box must hold its items by now, because show works out the selection from their number.
    binding.sendInitialUpdate();
    comboBox.addListener (this);
}

KovaComboBoxAttachment::~KovaComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void KovaComboBoxAttachment::show (float value)
{
    const auto normalised = binding.getParameter().convertTo0to1 (value);
    // Items are spread evenly over the normalised range: with 5 items, 0.5 gives 0.5 * 4 = 2, the
    // third item.
    const auto item = juce::roundToInt (normalised * (float) (comboBox.getNumItems() - 1));

    // Several values can round to the same item; leaving early spares listeners a change that is
    // none.
    if (item == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (item, juce::sendNotificationSync);
}

void KovaComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // The inverse of show: index 3 of 5 items gives 3 / 4 = 0.75. A box with a single item would
    // divide by zero, so it stands for the start of the range.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    binding.setValueAsCompleteGesture (binding.getParameter().convertFrom0to1 (normalised));
}

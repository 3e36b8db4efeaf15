/*
 * Shows a three-way choice as joined radio buttons, with a slider that is never added as a child
 * standing between them and the parameter. A click writes the slider, and its attachment carries
 * the value on. In the other direction a slider change only starts a timer, whose callback moves
 * the selection to match. selectedIndex is the state both directions compare against, which keeps
 * one from setting off the other.
 */
#include "gui/editor/ClockTypeButton.h"

#include "gui/editor/RadioButtons.h"

ClockTypeButton::ClockTypeButton()
{
    const char* const tooltips[] = { "The clock becomes normal notes", "The clock becomes triplet notes",
                                     "The clock becomes dotted notes" };
    const int edges[] = { juce::Button::ConnectedOnRight, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                          juce::Button::ConnectedOnLeft };
    const RadioButtonColours colours { (*themePalette)[5 + schemeIndex], juce::Colour (0xffdddddd),
                                       juce::Colour (0xff909090), juce::Colour (0xff121212) };

    for (int i = 0; i < 3; ++i)
    {
        auto& b = buttons[(size_t) i];
        setUpRadioButton (*this, b, look.get(), colours);
        b.setButtonText (texts[i]);
        b.getProperties().set ("index", i);
        b.onClick = [this, &b] { buttonClicked (&b); };
        b.setConnectedEdges (edges[i]);
        b.setTooltip (tooltips[i]);
    }

    hiddenSlider.setName ("ClockType");
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    setOpaque (true);
}

ClockTypeButton::~ClockTypeButton()
{
    // Timer first, so that no further callback is scheduled during teardown; the attachment
    // follows while hiddenSlider still exists.
    stopTimer (0);
    attachment.reset();
    releaseLooks (buttons);
}

void ClockTypeButton::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachment.reset();
    attachment = std::make_unique<KovaSliderAttachment> (state, "seq_clktype", hiddenSlider);
    // Picks the initial button directly instead of waiting for the timer. An out-of-range value is
    // clamped to 0..2 here, whereas timerCallback ignores it.
    selectedIndex = juce::jlimit (0, 2, (int) hiddenSlider.getValue());
    buttons[(size_t) selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void ClockTypeButton::buttonClicked (juce::Button* button)
{
    // Only a button that is on counts, so a click reported by one that is off cannot change the
    // selection.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto index = (int) button->getProperties()["index"];

    if (index != selectedIndex && index >= 0)
    {
        // Set before the slider is written, so that the timer started by that write finds the two
        // equal and does nothing.
        selectedIndex = index;
        hiddenSlider.setValue (index, juce::sendNotificationSync);
    }
}

void ClockTypeButton::sliderValueChanged (juce::Slider*)
{
    // Each change restarts the 100 ms interval, so the buttons follow once a quick run of changes
    // has paused.
    startTimer (0, 100);
}

void ClockTypeButton::timerCallback (int timerId)
{
    // Keeps running: the follow timer lives as long as the selector.
    if (timerId != 0)
        return;

    const auto value = (int) hiddenSlider.getValue();

    if (value != selectedIndex && juce::isPositiveAndBelow (value, 3))
    {
        selectedIndex = value;
        // No notification is sent, so following the parameter does not come back as a click and
        // write it again.
        buttons[(size_t) value].setToggleState (true, juce::dontSendNotification);
    }
}

void ClockTypeButton::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void ClockTypeButton::layoutChildren()
{
    const auto w = juce::jmax (0, getWidth() - 2), h = juce::jmax (0, getHeight() - 2);
    const auto c = (int) ((float) w * 0.33f);
    // Centres what rounding leaves over: a width of 202 gives w = 200 and c = 66, so the buttons
    // start at 2, 68 and 134 with no gap between them.
    const auto x0 = 1 + (int) ((float) (w - 3 * c) * 0.5f);

    for (int i = 0; i < 3; ++i)
        buttons[(size_t) i].setBounds (x0 + i * c, 1, c, h);
}

#pragma once

#include "GalleryPage.h"
#include "gui/kit/resources/SpinLockedShared.h"

/** A text button wearing a shared kit look, in one of the states a page shows. */
template <typename LookType>
class DressedButton : public juce::TextButton
{
public:
    enum class Shown { off, on, highlighted, down, disabled };

    explicit DressedButton (const juce::String& buttonText)
    {
        setLookAndFeel (&look.get());
        setButtonText (buttonText);
        setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a2a2a));
        setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    }

    /** Call once the button is shown: showing it resets the button state. */
    void show (Shown shown)
    {
        setToggleState (shown == Shown::on || shown == Shown::disabled, juce::dontSendNotification);

        if (shown == Shown::highlighted)
        {
            setState (juce::Button::buttonOver);
            getProperties().set ("kit_hover", true);
        }

        if (shown == Shown::down)
            setState (juce::Button::buttonDown);

        setEnabled (shown != Shown::disabled);
    }

    ~DressedButton() override { setLookAndFeel (nullptr); }

private:
    SpinLockedShared<LookType> look;
};

/** One row per text, one column per state (off, on, highlighted, down, disabled), with a title.
    The configure function may change each button's colours or properties. */
template <typename LookType>
void placeButtonStates (Stage& stage, const juce::String& title, const juce::StringArray& texts, juce::Point<int> origin,
                        juce::Point<int> size, std::function<void (juce::TextButton&)> configure = {})
{
    using Button = DressedButton<LookType>;
    const char* stateNames[] = { "off", "on", "highlighted", "down", "disabled" };
    stage.addCaption (title, { origin.x, origin.y, 5 * (size.x + 16), 14 });

    for (int row = 0; row < texts.size(); ++row)
    {
        for (int column = 0; column < 5; ++column)
        {
            auto button = std::make_unique<Button> (texts[row]);

            if (configure)
                configure (*button);

            const juce::Rectangle<int> bounds (origin.x + column * (size.x + 16), origin.y + 18 + row * (size.y + 20), size.x, size.y);
            stage.place (std::move (button), bounds, row == texts.size() - 1 ? juce::String (stateNames[column]) : juce::String())
                .show ((typename Button::Shown) column);
        }
    }
}

/*
 * Sets up a row of three joined mode buttons on top of SelectorRowBase, restores the lit one from
 * the bound parameter and computes the cell of each button.
 */
#include "MidiTrigModeButton.h"

namespace
{
    constexpr int trigModeLeftEdge = juce::Button::ConnectedOnLeft, trigModeRightEdge = juce::Button::ConnectedOnRight;
}

MidiTrigModeButton::MidiTrigModeButton()
    : SelectorRowBase ({ { "Mode1", "Mode2", "Mode3" }, "Midi Trig Mode", {}, { trigModeRightEdge, trigModeLeftEdge | trigModeRightEdge, trigModeLeftEdge }, true, 0.0,
                         Settings::Pair::none, false, false })
{
}

void MidiTrigModeButton::attach (juce::AudioProcessorValueTreeState& state)
{
    // Must come first: the slider value read next is the stored mode only once the row is
    // attached.
    attachSelectorRow (state, "miditrig_mode");
    // The clamp keeps the index within the three buttons.
    selectedIndex = juce::jlimit (0, 2, (int) hiddenSlider.getValue());
    buttons[selectedIndex]->setToggleState (true, juce::dontSendNotification);
}

void MidiTrigModeButton::layoutChildren()
{
    const auto innerWidth = juce::jmax (0, getWidth() - 2);
    const auto innerHeight = juce::jmax (0, getHeight() - 2);
    // Truncated to whole pixels; x0 then centres what is left. At width 300, innerWidth is 298,
    // cell 92 and x0 12.
    const auto cell = (int) (0.31 * innerWidth);
    const auto x0 = 1 + (int) (0.5 * (innerWidth - 3 * cell));

    buttonBounds.clearQuick();

    for (int i = 0; i < buttons.size(); ++i)
        buttonBounds.add ({ x0 + i * cell, 1, cell, innerHeight });
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event on the target at a position in its own coordinates, from the main mouse source,
    with the press at the same position unless given. */
inline juce::MouseEvent kitMouseEvent (juce::Component& target, juce::Point<float> position,
                                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                       std::optional<juce::Point<float>> downAt = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &target, &target, now, downAt.value_or (position), now, 1, downAt.has_value() };
}

inline const juce::ModifierKeys rightClick { juce::ModifierKeys::rightButtonModifier };

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider made without a text box. JUCE's default slider builds a text-box label straight
    away, only for its owner to remove it again; none of our sliders shows a text box and the
    editor holds hundreds of them, so building those labels was most of the cost of opening it.
    [message thread] */
class KitSlider : public juce::Slider
{
public:
    KitSlider() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}
};

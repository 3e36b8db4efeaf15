#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** Renders a text button of the given size in a look instance, with the kit tests' fixed colours
    (black fill, blue when on, light text off, red text on). Shared looks keep state between
    paints, so the caller passes the instance it means. */
inline juce::Image renderButtonIn (juce::LookAndFeel& look, const juce::String& text,
                                   const std::function<void (juce::TextButton&)>& configure, int w, int h)
{
    juce::TextButton b (text);
    b.setSize (w, h);
    b.setLookAndFeel (&look);
    b.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe74236));

    if (configure)
        configure (b);

    auto image = b.createComponentSnapshot (b.getLocalBounds());
    b.setLookAndFeel (nullptr);
    return image;
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip above the chainer steps that lights the chain step the engine plays. It follows the
    engine's chainer position Value (-1: nothing lit) and renders its image on the message thread,
    under its lock, when the position or the cells change. [message thread] */
class KovaQuilt2_ChainerPlayPosBar : public juce::Component,
                                     private juce::Value::Listener
{
public:
    KovaQuilt2_ChainerPlayPosBar (juce::Colour background, juce::Colour highlight, juce::Value& position);
    ~KovaQuilt2_ChainerPlayPosBar() override;

    /** Takes the cells of the last layout, in the strip's coordinates, and renders again. */
    void setCellRects (const juce::Array<juce::Rectangle<int>>& cells);

    /** Draws the strip for a position (-1..15, -1 lights nothing) into a new image and swaps it in. */
    void renderImage (int position);

    /** The last rendered image; empty before the first layout. */
    juce::Image getRenderedImage() const;

    void paint (juce::Graphics&) override;

private:
    void valueChanged (juce::Value&) override;
    void renderCurrentPosition();

    juce::Array<juce::Rectangle<int>> cellRects;
    const juce::Colour backgroundColour, highlightColour;
    juce::Image image;
    juce::Value positionValue;
    juce::CriticalSection renderLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_ChainerPlayPosBar)
};

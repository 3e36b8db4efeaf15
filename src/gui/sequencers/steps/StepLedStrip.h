#pragma once

#include "gui/sequencers/steps/StepRowBase.h"

/** The strip of sixteen numbered step cells above a 16-step panel's rows; the cell of the step the
    engine plays is lit in the accent colour. It follows the engine through a Value that refers to
    the engine-position source, and only while showing. The numbered picture is drawn once per
    layout; a step change copies it and fills one cell, on a worker task the message thread waits
    for. [message thread] */
class StepLedStrip : public StepRowBase
{
public:
    explicit StepLedStrip (juce::Value& enginePosition);
    ~StepLedStrip() override;

    /** While showing: the step (text parsed as an integer, within -1..15) is lit and painted. */
    void valueChanged (juce::Value&) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    const juce::Array<juce::Rectangle<int>>& getCells() const noexcept { return cells; }
    /** A copy of what paint draws (before the shift by cell 0's x). */
    juce::Image getLedImage() const;
    juce::Colour getFrameColour() const noexcept { return frameColour; }

private:
    void renderBase();
    void renderLed (int step);
    void renderLedAndRepaint();

    juce::Array<juce::Rectangle<int>> cells;
    juce::Value position;
    juce::Colour frameColour { 0xff202020 };
    juce::Image baseImage, ledImage;
    juce::CriticalSection imageLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepLedStrip)
};

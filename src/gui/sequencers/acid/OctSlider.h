#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "gui/kit/controls/KitSlider.h"

/** A step's octave offset as five cells side by side for -2, -1, 0, +1 and +2: a press on a cell
    selects it (dragging changes nothing), the selected cell is filled and the cell under the
    pointer is framed. Colours: backgroundColourId (area), thumbColourId (selected cell, frame),
    rotarySliderFillColourId and rotarySliderOutlineColourId (the other cells). [message thread] */
class OctSlider : public KitSlider
{
public:
    OctSlider();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The cell containing p, or -1. */
    int cellAt (juce::Point<float> p) const;
    /** The cell a value shows: int (v + 2) within 0..4. */
    static int cellForValue (double v);

    const juce::Array<juce::Rectangle<float>>& getCells() const noexcept { return cells; }
    int getHoveredCell() const noexcept { return hovered; }
    bool isHovering() const noexcept { return mouseOver; }

private:
    juce::Array<juce::Rectangle<float>> cells;
    bool mouseOver = false;
    int hovered = -1;
    std::array<float, 5> inset {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctSlider)
};

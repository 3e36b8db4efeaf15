#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/KnobShapePaths.h"

/** The depth knob of a modulation slot: with a source, a disc with a signed ring segment in the
    source colour and the slot's source number in the "Numb" face; without one (or disabled), the
    plus-in-a-circle sign in the outline colour. Corner brackets while hovered. [message thread] */
class KovaCLAF_ModKnob3 : public KovaCLAF_Base
{
public:
    KovaCLAF_ModKnob3();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The plus-in-a-circle sign in its 1200 x 1200 design box: a disc of four cubic quarter arcs
        with the plus traced the other way round, so that non-zero winding cuts it out. */
    static juce::Path createPlusCircleIcon();

    /** The ring segment of a depth knob at position p: start and end angles, {0, 0} at p = 0.5. */
    static std::pair<float, float> ringAngles (float sliderPos, float rotaryStartAngle, float rotaryEndAngle) noexcept;

private:
    float innerRatio = 0.78f;
    const KnobShapePaths shapePaths;
    const juce::Path plusCircleIcon;
};

/** A second variant of the depth knob's drawing; held by the slots and containers but applied to nothing. */
class KovaCLAF_ModKnob2 : public KovaCLAF_Base
{
public:
    KovaCLAF_ModKnob2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    const float innerRatio = 0.72f;
    const KnobShapePaths shapePaths;
};

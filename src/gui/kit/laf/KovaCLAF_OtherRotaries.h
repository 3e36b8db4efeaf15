#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/KnobShapePaths.h"
#include "gui/kit/resources/SpinLockedShared.h"

/** The Hexa sequencer's pitch knob: 13 ticks, a pointer, two modulation rings and the note name
    from the "Pitch" property; no background. Shared. [message thread] */
class KovaCLAF_HexaKnob : public KovaCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** The end angle of a modulation ring stays within these turns of pi. */
    const double modRingMinTurns = 1.45, modRingMaxTurns = 2.55;
};

/** The arc knobs of the macros and the LFO editor: track, value arc, pointer, hover brackets and
    the caption below; the flat knob is bipolar for the bipolar names, with a gap around the
    centre, and shows nothing but track and pointer for "Type". Shared. [message thread] */
class KovaCLAF_ArcKnobBase : public KovaCLAF_Base
{
protected:
    struct KnobGeometry
    {
        juce::Rectangle<float> bounds, captionArea, knobArea;
        juce::Point<float> centre;
        float radius = 0.0f, strokeWidth = 1.0f;
    };

    void drawTrack (juce::Graphics&, const juce::Slider&);
    void drawArc (juce::Graphics&, const juce::Slider&, double from, double to);
    void drawPointer (juce::Graphics&, const juce::Slider&, float angle, bool live);
    void drawHoverFrame (juce::Graphics&, juce::Colour, float thickness);

    SpinLockedShared<BipolarKnobNames> bipolarKnobNames;
    juce::Path trackPath;
    const KnobShapePaths shapePaths;
    KnobGeometry knobGeometry; // scratch of the paint in progress
};

class KovaCLAF_MacroKnob : public KovaCLAF_ArcKnobBase
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
};

class KovaCLAF_FlatKnob : public KovaCLAF_ArcKnobBase
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
};

/** The LFO smoothing control: "Smooth :" over a three-digit percentage. Shared. */
class KovaCLAF_SmthSlider : public KovaCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** "005 %" for 0.05. */
    static juce::String valueText (double value);
};

/** A step probability as a horizontal bar. Shared. */
class KovaCLAF_ProbSlider : public KovaCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
};

#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/KnobShapePaths.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/WaveIconSet.h"

// The kit's linear slider looks: value bars, step columns, the octave boxes, a horizontal track
// with a round thumb, a vertical mix track and the step LFO's wave-shaped amplitude bars. One
// shared instance per class. [message thread]

/** The note echo's per-step velocity bars. */
class KovaCLAF_MSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** The Hexa column sliders: a bar with rounded top corners over a faint column. */
class KovaCLAF_ProbLFO_ProbSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** The probability LFO's waveform probabilities: a narrow bar between two rulings, framed. */
class KovaMod2_CLAF_ProbLFO_ProbSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** Step columns with a thumb and the two modulation-depth markers read from "Mod1" and "Mod2". */
class KovaCLAF_Step16StepSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** Five octave boxes; the box trunc (value + 2) is filled. */
class KovaCLAF_OctSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** A horizontal track with a round thumb; sliders named "balance" and "shuffle" get captions and
    a centre marker. */
class KovaCLAF_HoriSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** A vertical track with a rectangular thumb and hover brackets. */
class KovaCLAF_MixLevSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    KnobShapePaths shapes;
};

/** The step LFO's amplitude bars: the step's wave, picked by the text-value suffix "0".."12",
    scaled by the value. Draws no separate background. */
class KovaMod2_CLAF_WaveSlider : public KovaCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                     juce::Slider&) override {}

    SpinLockedShared<WaveIconSet> iconSet;
    const juce::StringArray waveIndexNames { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };
};

/** Acquire the shared looks: the returned holder is the reference. */
SpinLockedShared<KovaCLAF_HoriSlider> acquireSharedHoriSliderLaf();
SpinLockedShared<KovaMod2_CLAF_ProbLFO_ProbSlider> acquireSharedMod2ProbSliderLaf();

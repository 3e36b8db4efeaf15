#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The waveform pictures of the modulation editors, built once per process: the LFO and step-LFO
    icons in a 100 x 100 box (baseline y = 93, top y = 20, meant to be stroked), and the step-shape
    builders that draw a wave at a step's amplitude. Immutable once built; held through
    SpinLockedShared by the looks that draw waves. */
class WaveIconSet
{
public:
    using StepShapeBuilder = void (*) (juce::Path&, const float& amplitude, const juce::Rectangle<float>& area);

    static constexpr int numLfoIcons = 8;
    static constexpr int numStepIcons = 13;

    WaveIconSet();

    /** "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd". */
    std::array<juce::Path, numLfoIcons> lfoIcons;

    /** "Sin", "SinRev", "Tri", "TriRev", "Up", "Down", "UpC1", "DownC1", "UpC2", "DownC2",
        "RectUp", "RectDown", "Bias". */
    std::array<juce::Path, numStepIcons> stepIcons;

    /** One builder per step wave, in the order of stepIcons. */
    std::array<StepShapeBuilder, numStepIcons> stepShapes;

    /** The step wave's outline at the amplitude (0..1) in the area; an index outside 0..12 gives
        an empty path. */
    juce::Path makeStepShape (int index, float amplitude, juce::Rectangle<float> area) const;

    /** The eased curve of the rising icons: 2^1.5 t^2.5 below t = 0.5, mirrored above. */
    static double ease (double t);
};

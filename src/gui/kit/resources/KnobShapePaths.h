#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decoration paths in a 100 x 100 design box (y down): corner brackets for hover frames and the
    downward triangle of a bipolar knob's centre mark. Each look that draws them owns a set; they
    never change after construction, and users fit copies of them into their boxes. */
struct KnobShapePaths
{
    KnobShapePaths();

    juce::Path frameBrackets;  ///< 0: four corner brackets with arms 10
    juce::Path longBrackets;   ///< 1: the same with arms 20
    juce::Path emptyPath;      ///< 2: nothing
    juce::Path wideBrackets;   ///< 3: vertical arms 10, horizontal arms 15
    juce::Path centreTriangle; ///< 4: (0,0) (120,0) (60,100), apex down

    /** Shape 0..4 by index; any other index reads the empty path. */
    const juce::Path& operator[] (int index) const noexcept;
};

/** Clears the five paths and adds their contents. */
void buildKnobShapePaths (KnobShapePaths& paths);

namespace kit
{
    /** A copy of the path fitted into the area (centred), leaving the original untouched. An
        empty path or area gives an empty path. */
    juce::Path fittedCopy (const juce::Path& path, juce::Rectangle<float> area, bool keepProportions);
}

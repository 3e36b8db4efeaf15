#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's size limits and fixed aspect ratio, as JUCE's own constrainer keeps them, but a
    new size of another shape (a window a host maximised, a corner dragged off the diagonal)
    becomes the largest size of the editor's shape within it. JUCE's rule keeps the height of such
    a size when it is relatively taller than the last one, which runs the editor past the right
    edge of a window the host has made wider than that. A check of the current bounds (after the
    layout's shape changed) keeps JUCE's rule, which keeps the width. */
class EditorSizeConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    /** The largest area of the given aspect ratio (width over height) at the top left of bounds;
        all of bounds when its shape is that one, give or take the pixel that rounding either side
        to whole pixels leaves. */
    static juce::Rectangle<int> fitInside (juce::Rectangle<int> bounds, double aspectRatio);
};

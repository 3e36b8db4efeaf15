#include "gui/editor/EditorSizeConstrainer.h"

void EditorSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop,
                                         bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto ratio = getFixedAspectRatio();
    const auto bothWays = (isStretchingTop || isStretchingBottom) == (isStretchingLeft || isStretchingRight);

    if (ratio > 0.0 && bothWays && bounds != previous && ! bounds.isEmpty())
    {
        // Rounded down, so that JUCE's own aspect step below, which rounds to the nearest pixel
        // from whichever side it picks, cannot grow the size past the one asked for.
        const auto w = (double) bounds.getWidth(), h = (double) bounds.getHeight();

        if (w > h * ratio)
        {
            const auto width = (int) std::floor (h * ratio);
            bounds = isStretchingLeft ? bounds.withLeft (bounds.getRight() - width) : bounds.withWidth (width);
        }
        else
        {
            const auto height = (int) std::floor (w / ratio);
            bounds = isStretchingTop ? bounds.withTop (bounds.getBottom() - height) : bounds.withHeight (height);
        }
    }

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
}

juce::Rectangle<int> EditorSizeConstrainer::fitInside (juce::Rectangle<int> bounds, double aspectRatio)
{
    if (! (aspectRatio > 0.0) || bounds.isEmpty())
        return bounds;

    const auto w = (double) bounds.getWidth(), h = (double) bounds.getHeight();

    // Truncating the height to whole pixels (as the editor's own sizes do) leaves up to one
    // pixel of height, worth aspectRatio pixels of width, and the width a pixel of its own.
    if (w - h * aspectRatio > aspectRatio + 1.0)
        return bounds.withWidth ((int) (h * aspectRatio));

    if (h - w / aspectRatio > 1.0 / aspectRatio + 1.0)
        return bounds.withHeight ((int) (w / aspectRatio));

    return bounds;
}

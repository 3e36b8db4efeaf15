/*
 * Builds the decoration shapes that knob looks draw, and fits copies of them into a target area.
 * The constructor fills the five paths through buildKnobShapePaths, operator[] maps an index to
 * one of them, and fittedCopy scales a copy so the shared original keeps its design coordinates.
 */
#include "gui/kit/resources/KnobShapePaths.h"

namespace
{
    /** Four open corners, each its own sub-path: (vertical arm end) -> corner -> (horizontal arm end). */
    void addCornerBrackets (juce::Path& path, float verticalArm, float horizontalArm)
    {
        const auto corner = [&path] (float x0, float y0, float cx, float cy, float x1, float y1)
        {
            path.startNewSubPath (x0, y0);
            path.lineTo (cx, cy);
            path.lineTo (x1, y1);
        };

        // With arms of 10, this top left bracket runs (0, 10) -> (0, 0) -> (10, 0); the other
        // three mirror it within the 100 x 100 box.
        corner (0.0f, verticalArm, 0.0f, 0.0f, horizontalArm, 0.0f);
        corner (0.0f, 100.0f - verticalArm, 0.0f, 100.0f, horizontalArm, 100.0f);
        corner (100.0f, verticalArm, 100.0f, 0.0f, 100.0f - horizontalArm, 0.0f);
        corner (100.0f, 100.0f - verticalArm, 100.0f, 100.0f, 100.0f - horizontalArm, 100.0f);
    }
}

KnobShapePaths::KnobShapePaths()
{
    buildKnobShapePaths (*this);
}

const juce::Path& KnobShapePaths::operator[] (int index) const noexcept
{
    // Index 2 has no case because the default already returns emptyPath.
    switch (index)
    {
        case 0: return frameBrackets;
        case 1: return longBrackets;
        case 3: return wideBrackets;
        case 4: return centreTriangle;
        default: return emptyPath;
    }
}

void buildKnobShapePaths (KnobShapePaths& paths)
{
    // Clearing first makes a repeated call rebuild the set instead of adding every shape a second
    // time.
    for (auto* p : { &paths.frameBrackets, &paths.longBrackets, &paths.emptyPath, &paths.wideBrackets, &paths.centreTriangle })
        p->clear();

    addCornerBrackets (paths.frameBrackets, 10.0f, 10.0f);
    addCornerBrackets (paths.longBrackets, 20.0f, 20.0f);
    // The right-hand arms end at 85 exactly; only the left ones carry the design's 15.000001.
    paths.wideBrackets.startNewSubPath (0.0f, 10.0f);
    paths.wideBrackets.lineTo (0.0f, 0.0f);
    paths.wideBrackets.lineTo (15.000001f, 0.0f);
    paths.wideBrackets.startNewSubPath (0.0f, 90.0f);
    paths.wideBrackets.lineTo (0.0f, 100.0f);
    paths.wideBrackets.lineTo (15.000001f, 100.0f);
    paths.wideBrackets.startNewSubPath (100.0f, 10.0f);
    paths.wideBrackets.lineTo (100.0f, 0.0f);
    paths.wideBrackets.lineTo (85.0f, 0.0f);
    paths.wideBrackets.startNewSubPath (100.0f, 90.0f);
    paths.wideBrackets.lineTo (100.0f, 100.0f);
    paths.wideBrackets.lineTo (85.0f, 100.0f);

    // The triangle is 120 wide, so it extends past the 100 box on the right, with its apex at x =
    // 60.
    paths.centreTriangle.addTriangle (0.0f, 0.0f, 120.0f, 0.0f, 60.0f, 100.0f);
}

juce::Path kit::fittedCopy (const juce::Path& path, juce::Rectangle<float> area, bool keepProportions)
{
    // An empty path or area gives no usable scale.
    if (path.isEmpty() || area.isEmpty())
        return {};

    auto copy = path;
    // With proportions kept, the 120 x 100 triangle fitted into 60 x 60 becomes 60 x 50 with 5
    // free above and below; otherwise it is stretched to fill the area.
    copy.applyTransform (path.getTransformToScaleToFit (area, keepProportions, juce::Justification::centred));
    return copy;
}

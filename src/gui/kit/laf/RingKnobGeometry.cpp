/*
 * Derives a ring knob's layout from the slider's size in one chain: margin, knob area, radius and
 * centre, then the inner disc's bottom edge, from which captionBand later places its text.
 */
#include "gui/kit/laf/RingKnobGeometry.h"

RingKnobGeometry computeRingKnobGeometry (int W, int H, float width, const RingKnobStyle& style)
{
    RingKnobGeometry g;
    g.z = (int) (0.04f * (float) H);

    auto side = H;
    auto top = 0;

    if (H >= W)
    {
        side = W;
        top = g.z;
    }

    auto k = juce::Rectangle<float> (2.0f, (float) (top + 2), (float) juce::jmax (W - 4, 0), (float) juce::jmax (side - 4, 0));
    const auto shortenBy = 1.0f - style.knobHeightFactor;
    // The height comes off at the bottom, so the top stays put: 60 x 80 at factor 0.95 gives z 3,
    // height 56 cut to 53.2, radius 26.6 and centreY 31.6.
    k.setHeight (k.getHeight() - juce::jmin (k.getHeight(), shortenBy * k.getHeight()));
    g.knobArea = k;

    g.radius = k.getHeight() / 2.0f;
    g.centreX = k.getX() + k.getWidth() / 2.0f;
    g.centreY = k.getY() + g.radius;
    g.frameArea = { 1.0f, 1.0f, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0) };
    g.captionHeight = juce::jmax (H - g.z - (int) (style.captionBandFactor * (float) H), 0);
    g.ringThickness = juce::jmax (0.043f * width, 1.0f);
    g.faceBottom = g.centreY + 0.527f * g.radius;
    return g;
}

juce::Rectangle<int> RingKnobGeometry::captionBand (int W, int H, float share, int extraPixel) const noexcept
{
    const auto nineTenths = 0.9f * faceBottom;
    // For that knob the default band starts at 61: 41.06 plus 19, truncated, plus one.
    const auto y = (int) ((float) (int) (((float) H - nineTenths) * share) + nineTenths) + extraPixel;
    return { 0, y, W, captionHeight };
}

juce::Rectangle<int> RingKnobGeometry::sideLabelBand (int W, int H, float sideInset) noexcept
{
    const auto x = (int) (sideInset * (float) W);
    const auto y = (int) (0.73f * (float) H);
    return { x, y, juce::jmax (W - 2 * x, 0), juce::jmax ((int) (0.9f * (float) H) - y, 0) };
}

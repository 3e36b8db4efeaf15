/*
 * Specialises the ring knob for the step rows and the sequencer strips through constructor
 * settings and drawing hooks. The hooks take position, angle, name and active state from the Knob
 * they are handed and colours from the slider, and they store nothing. The static area functions
 * work out the text bands from the geometry alone, and the matching hooks size their fonts by
 * those bands. On the sequencer knob an inactive state dims the track and caption and drops the
 * value text and the tick.
 */
#include "KovaCLAF_StepKnobs.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/laf/KitDialDrawing.h"

namespace
{
    using kit::pi;
    using kit::fillStroke;

    juce::Colour textColour (const juce::Slider& s) { return s.findColour (juce::Slider::textBoxTextColourId); }
}

KovaCLAF_NoLabelKnob::KovaCLAF_NoLabelKnob()
    : KovaCLAF_RingKnob ({ { 1.0f, 0.8f }, false, true, false, 0.99f, 0.01f })
{
}

//==============================================================================
KovaCLAF_SeqCtrlKnob::KovaCLAF_SeqCtrlKnob()
    : KovaCLAF_RingKnob ({ { 0.95f, 0.8f }, false, false, false, 0.99f, 0.05f })
{
}

juce::Rectangle<int> KovaCLAF_SeqCtrlKnob::valueArea (juce::Rectangle<float> k)
{
    // The margins are equal: 0.21 left, 0.58 text, 0.21 right. A knob area 100 wide at x 0 gives
    // text from 21 to 79.
    return { juce::roundToInt (k.getX() + 0.21f * k.getWidth()), juce::roundToInt (k.getY()),
             juce::roundToInt (juce::jmax (0.58f * k.getWidth(), 0.0f)), juce::roundToInt (k.getHeight()) };
}

juce::Rectangle<int> KovaCLAF_SeqCtrlKnob::captionBand (const RingKnobGeometry& geometry, int W, int H)
{
    // Only a copy's faceBottom moves, so the base class still works out the band and the knob's
    // real geometry stays untouched. With centreY 40 and radius 20 the face bottom becomes 52.4.
    auto g = geometry;
    g.faceBottom = g.centreY + 0.62f * g.radius;
    return g.captionBand (W, H);
}

juce::Rectangle<int> KovaCLAF_SeqCtrlKnob::sideLabelBand (const RingKnobGeometry& g, int W, int H)
{
    // q is the side of the rim square. A knob area 60 wide with radius 20 gives 52.8, so with
    // centreY 40 the band starts at 40 + 26.4 - 1, cut to 65.
    const auto q = juce::jmax (g.knobArea.getWidth() - 0.36f * g.radius, 0.0f);
    const auto x = (int) (0.05f * (float) W);
    return { x, (int) (g.centreY + q / 2.0f - 1.0f), juce::jmax (W - 2 * x, 0), juce::jmax ((int) (0.17f * (float) H), 0) };
}

void KovaCLAF_SeqCtrlKnob::drawTrack (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    const auto& geo = k.geometry;
    juce::Path track;
    // JUCE measures these angles in radians clockwise from twelve o'clock; the arc constants are
    // in units of pi, hence the factor.
    track.addCentredArc (geo.centreX, geo.centreY, geo.radius, geo.radius, 0.0f, (float) (arcStartInPi * pi),
                         (float) (arcEndInPi * pi), true);
    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::rotarySliderOutlineColourId), k.active ? 1.0f : 0.7f));
    fillStroke (g, track, 1.0f);
}

void KovaCLAF_SeqCtrlKnob::drawValueText (juce::Graphics& g, juce::Slider& slider, const Knob& k) const
{
    if (! k.active)
        return;

    // The text goes through the slider's own formatting, which is why the slider is not const
    // here. The alpha is forced to full, so a translucent text colour does not fade the value.
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.3f * k.geometry.knobArea.getHeight()));
    g.setColour (textColour (slider).withAlpha ((juce::uint8) 0xff));
    g.drawFittedText (slider.getTextFromValue (slider.getValue()), valueArea (k.geometry.knobArea), juce::Justification::centred, 1,
                      0.3f);
}

void KovaCLAF_SeqCtrlKnob::drawPointer (juce::Graphics& g, const Knob& k) const
{
    if (k.name == "Reset" || ! k.active)
        return;

    const auto r = k.geometry.radius;
    juce::Path tick;
    // The tick is built pointing up around the origin, so the rotation must come before the move
    // to the centre. With radius 20 it is 3.6 wide and runs from 18 down to 10.6 from the centre.
    tick.addRectangle (-0.09f * r, -0.9f * r, 0.18f * r, 0.37f * r);
    tick.applyTransform (juce::AffineTransform::rotation (k.angle).translated (k.geometry.centreX, k.geometry.centreY));

    const auto rounded = tick.createPathWithRoundedCorners (2.0f);
    g.setColour (juce::Colour (0x99eaeae1));
    g.fillPath (rounded);
    g.setColour (juce::Colour (0xff2d2d1f));
    fillStroke (g, rounded, 1.0f);
}

void KovaCLAF_SeqCtrlKnob::drawHoverFrame (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    g.setColour (kit::withAlpha (textColour (slider), 0.6f));
    fillStroke (g, kit::fittedCopy (shapePaths.frameBrackets, k.geometry.frameArea, false), 1.1f);
}

void KovaCLAF_SeqCtrlKnob::drawCaption (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    const auto band = captionBand (k.geometry, k.W, k.H);
    // The font follows the band height, so the caption scales with the knob; a long name is
    // squeezed to half width before it is shortened.
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.99f * (float) band.getHeight()));
    g.setColour (kit::withAlpha (textColour (slider), k.active ? 1.0f : 0.31f));
    g.drawFittedText (k.name, band, juce::Justification::centred, 1, 0.5f);
}

void KovaCLAF_SeqCtrlKnob::drawSideLabels (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    if (! k.bipolar)
        return;

    const auto band = sideLabelBand (k.geometry, k.W, k.H);
    g.setColour (kit::withAlpha (textColour (slider), 0.8f));
    g.setFont (kit::faceAtPointHeight ("Bold", 0.99f * (float) band.getHeight()));
    // Both signs share one band and differ only in justification, so they sit at its two ends on
    // the same line.
    g.drawFittedText ("-", band, juce::Justification::left, 1, 0.5f);
    g.drawFittedText ("+", band, juce::Justification::right, 1, 0.5f);
}

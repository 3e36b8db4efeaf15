/*
 * Paints a rotary knob with two modulation rings, layer by layer from back to front. Each paint
 * first collects size, name, state and angle in a local Knob, which is then handed to every
 * drawing step, so the steps agree on one snapshot. Proportions and optional details come from the
 * options that the two derived looks pass to the constructor. The second of them also supplies its
 * own caption and hover-frame test, so that a knob named "Type" can show its value as filter text.
 * The slider's name therefore steers behaviour as well as the caption.
 */
#include "gui/kit/laf/KovaCLAF_RingKnob.h"

#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitNumberText.h"
#include "gui/kit/laf/KitDialDrawing.h"

namespace
{
    using kit::pi;
    using kit::fillStroke;

    // Angles are in radians, clockwise from the top. An end before the start draws anticlockwise,
    // which negative modulation depths rely on. The last argument starts a new sub-path, so no
    // line leads in from elsewhere.
    juce::Path arc (float cx, float cy, float radius, double from, double to)
    {
        juce::Path p;
        p.addCentredArc (cx, cy, radius, radius, 0.0f, (float) from, (float) to, true);
        return p;
    }

    // The height of 1 is only a placeholder that withPointHeight replaces.
    juce::Font face (const char* word, float pointHeight)
    {
        return juce::Font (word, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
    }
}

KovaCLAF_RingKnob::KovaCLAF_RingKnob (Options o) : options (o) {}

void KovaCLAF_RingKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    Knob k;
    k.W = slider.getWidth();
    k.H = slider.getHeight();
    // The geometry takes the full slider size plus the width passed in by JUCE, which can be
    // smaller than the slider's own.
    k.geometry = computeRingKnobGeometry (k.W, k.H, (float) width, options.style);
    k.name = slider.getName();
    k.bipolar = bipolarKnobNames->contains (k.name);
    k.enabled = slider.isEnabled();
    k.hovered = k.enabled && kit::isHovered (slider);
    // The name "----" marks a knob that is enabled but has nothing to show: it keeps its track and
    // a flat disc but loses rings and pointer.
    k.active = k.enabled && k.name != "----";
    // The position 0 to 1 is mapped linearly: between 1.2 pi and 2.8 pi, 0.5 gives 2 pi, which
    // points straight up.
    k.angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto& geo = k.geometry;
    const auto& knobArea = geo.knobArea;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    drawTrack (g, slider, k);

    if (k.bipolar && (k.active || ! options.centreMarkNeedsActive))
    {
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).withAlpha ((juce::uint8) 0xcc));
        // The mark sits in a strip at the very top of the slider, 9 % of the knob area high: 4.5
        // px for an area of 50.
        g.fillPath (kit::fittedCopy (shapePaths.centreTriangle,
                                     { knobArea.getX(), 0.0f, knobArea.getWidth(), 0.09f * knobArea.getHeight() }, true));
    }

    if (k.active)
        drawRings (g, slider, k);

    drawFace (g, slider, k);
    drawValueText (g, slider, k);
    // The pointer lies within the face radius, so it must follow the face or the disc would hide
    // it.
    drawPointer (g, k);

    if (k.hovered && k.active && showsHoverFrame (k))
        drawHoverFrame (g, slider, k);

    drawCaption (g, slider, k);
    drawSideLabels (g, slider, k);
}

// The track uses the fixed arc limits, whereas the pointer uses the angles passed by the slider.
// Both must describe the same travel for the pointer to meet the track's ends.
void KovaCLAF_RingKnob::drawTrack (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    const auto& geo = k.geometry;
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    fillStroke (g, arc (geo.centreX, geo.centreY, geo.radius, arcStartInPi * pi, arcEndInPi * pi), 1.0f);
}

void KovaCLAF_RingKnob::drawHoverFrame (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), 0.6f));
    fillStroke (g, kit::fittedCopy (shapePaths.frameBrackets, k.geometry.frameArea, true), 1.1f);
}

void KovaCLAF_RingKnob::drawRings (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    const auto& geo = k.geometry;
    const auto& props = slider.getProperties();
    // A missing property counts as depth 0 and so draws no ring.
    const double depths[] = { (double) props.getWithDefault ("Mod1", 0.0), (double) props.getWithDefault ("Mod2", 0.0) };
    // Both radii lie outside the face, which ends at 0.62 of the knob radius, so the disc painted
    // later leaves the ring centre lines visible.
    const float radii[] = { 0.9f * geo.radius, 0.74f * geo.radius };
    const int colourIds[] = { juce::Slider::textBoxHighlightColourId, juce::Slider::trackColourId };

    for (size_t ring = 0; ring < 2; ++ring)
    {
        const auto m = depths[ring];

        if (m == 0.0)
            continue;

        // A depth of 0.25 adds 0.4 pi to the current angle; a negative depth moves the end back
        // towards the start.
        auto end = (double) k.angle + m * 5.026548245743669; // 1.6 pi: a depth of 1 spans the whole travel
        // The ring stops at the ends of the track, however large the depth is.
        end = end < arcStartInPi * pi ? arcStartInPi * pi : juce::jmin (end, arcEndInPi * pi);

        // After limiting, nothing may be left to draw, as with a positive depth on a knob at its
        // maximum. The comparison is in float because the angle is one.
        if ((float) end == k.angle)
            continue;

        g.setColour (slider.findColour (colourIds[ring]));
        fillStroke (g, arc (geo.centreX, geo.centreY, radii[ring], k.angle, end), geo.ringThickness);
    }
}

void KovaCLAF_RingKnob::drawFace (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    const auto& geo = k.geometry;
    const auto cx = geo.centreX;
    const auto cy = geo.centreY;
    const auto faceRadius = 0.62f * geo.radius;

    juce::Path disc;
    disc.addEllipse (cx - faceRadius, cy - faceRadius, 2.0f * faceRadius, 2.0f * faceRadius);

    g.setColour (k.active ? juce::Colour (0xff2d2d1f) : slider.findColour (juce::Slider::backgroundColourId).darker (0.7f));
    g.fillPath (disc);

    if (! k.active)
        return;

    auto inner = disc;
    // This scales by 0.85 about the knob centre rather than the origin: a point 10 px from the
    // centre moves to 8.5 px. The uncovered edge of the disc remains as a dark rim.
    inner.applyTransform (juce::AffineTransform (0.85f, 0.0f, 0.15f * cx, 0.0f, 0.85f, 0.15f * cy));
    const auto bounds = inner.getBounds();
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), bounds.getCentreX(), bounds.getY(),
                                             thumb.darker (0.55f), bounds.getCentreX(), bounds.getBottom(), false));
    g.fillPath (inner);

    if (options.rimLine)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x19));
        g.drawEllipse (bounds, 1.0f);
    }
}

void KovaCLAF_RingKnob::drawPointer (juce::Graphics& g, const Knob& k) const
{
    if (! k.active)
        return;

    const auto r = k.geometry.radius;
    juce::Path bar;
    // The bar is built around the origin, pointing up. For a radius of 20 it is 4.6 wide and runs
    // from 11.4 to 0.8 above the centre.
    bar.addRectangle (-0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r);
    // Rotation has to come before the move; the other way round the bar would swing about the
    // slider's corner.
    bar.applyTransform (juce::AffineTransform::rotation (k.angle).translated (k.geometry.centreX, k.geometry.centreY));

    const auto rounded = bar.createPathWithRoundedCorners (2.0f);
    g.setColour (juce::Colour (0xffeaeae1));
    g.fillPath (rounded);
    g.setColour (juce::Colour (0xff2d2d1f));
    fillStroke (g, rounded, 1.0f);
}

void KovaCLAF_RingKnob::drawCaption (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    drawCaptionText (g, slider, k, k.name, k.geometry.captionBand (k.W, k.H), 0.5f);
}

// Shared by the plain and the "Type" caption, so both get the same font and the same dimming to
// 0.35 when inactive. Only text, band and permitted squeeze differ.
void KovaCLAF_RingKnob::drawCaptionText (juce::Graphics& g, const juce::Slider& slider, const Knob& k,
                                         const juce::String& text, juce::Rectangle<int> band, float minimumScale) const
{
    g.setFont (face ("SemiBold", options.captionPointFactor * (float) k.geometry.captionHeight));
    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), k.active ? 1.0f : 0.35f));
    g.drawFittedText (text, band, juce::Justification::centred, 1, minimumScale);
}

void KovaCLAF_RingKnob::drawSideLabels (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    if (! k.bipolar || (options.sideLabelsNeedActive && ! k.active))
        return;

    // Both signs use one band and are told apart only by their justification.
    const auto band = RingKnobGeometry::sideLabelBand (k.W, k.H, options.sideInset);
    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), 0.8f));
    g.setFont (face ("Bold", 0.99f * (float) band.getHeight()));
    g.drawFittedText ("-", band, juce::Justification::left, 1, 0.5f);
    g.drawFittedText ("+", band, juce::Justification::right, 1, 0.5f);
}

//==============================================================================
KovaCLAF_FxKnobFlat::KovaCLAF_FxKnobFlat()
    : KovaCLAF_RingKnob ({ { 0.95f, 0.75f }, true, true, true, 0.92f, 0.01f })
{
}

//==============================================================================
KovaCLAF_FxKnob4::KovaCLAF_FxKnob4()
    : KovaCLAF_RingKnob ({ { 0.95f, 0.8f }, false, false, false, 0.99f, 0.05f })
{
}

// Maps internal names to short captions by exact match. Other names pass through unchanged, so a
// new name ending in "_bi" would show its suffix until it is added here.
juce::String KovaCLAF_FxKnob4::captionFor (const juce::String& name)
{
    if (name == "AmpVol")
        return "Vol";

    if (name == "Gain_bi")
        return "Gain";

    if (name == "Freq_bi")
        return "Freq";

    if (name == "CTone")
        return "Tone";

    return name;
}

juce::String KovaCLAF_FxKnob4::filterTypeText (double v)
{
    const auto lowSide = v < 0.5;
    // The share grows with the distance from the middle, for values from 0 to 1: 0.25 gives LP 50
    // and BP 50, 0.5 gives HP 0 and BP 100, 1 gives HP 100 and BP 0. Rounding down before
    // subtracting makes the two numbers add up to 100.
    const auto q = (float) std::floor (lowSide ? (1.0 - 2.0 * v) * 100.0 : (v - 0.5) * 200.0);
    return juce::String (lowSide ? "LP " : "HP ") + kit::formatNumber (q) + "|BP " + kit::formatNumber (100.0f - q);
}

bool KovaCLAF_FxKnob4::showsHoverFrame (const Knob& k) const
{
    return k.name != "Type";
}

void KovaCLAF_FxKnob4::drawCaption (juce::Graphics& g, const juce::Slider& slider, const Knob& k) const
{
    // The filter text is longer than a name, so it gets its own band and may be squeezed to 0.3
    // instead of 0.5. It is built from the current value at each paint.
    if (k.name == "Type")
        drawCaptionText (g, slider, k, filterTypeText (slider.getValue()), k.geometry.captionBand (k.W, k.H, 0.65f, 0), 0.3f);
    else
        drawCaptionText (g, slider, k, captionFor (k.name), k.geometry.captionBand (k.W, k.H), 0.5f);
}

/*
 * Paints several rotary looks: a ticked dial with modulation rings, two arc knobs, a text box and
 * a level bar. The arc knobs share their steps through knobGeometry: each drawRotarySlider first
 * fills it from the slider's size, then calls drawTrack, drawArc, drawPointer and drawHoverFrame,
 * which read centre, radius, stroke width and knob area from it. Angles are radians, clockwise
 * from the top, and isLive decides whether a dial shows its value. Slider names and, for the
 * ticked dial, slider properties also steer what is drawn.
 */
#include "KovaCLAF_OtherRotaries.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/laf/KitDialDrawing.h"

namespace
{
    constexpr float floatPi = juce::MathConstants<float>::pi;
    using kit::fillStroke;
    using kit::colourOf;

    // The arc starts a sub-path of its own. When from is larger than to, it is traced
    // anticlockwise.
    juce::Path arc (juce::Point<float> c, float radius, float from, float to)
    {
        juce::Path p;
        p.addCentredArc (c.x, c.y, radius, radius, 0.0f, from, to, true);
        return p;
    }

    /** A rectangle in knob coordinates turned to the angle and moved to the centre. */
    juce::Path placedRectangle (juce::Rectangle<float> r, float angle, juce::Point<float> centre)
    {
        // The origin is the knob's centre and negative y leads to the rim, so callers describe the
        // rectangle as if it pointed straight up. Rotation has to come before the move, or the
        // shape would swing around the component's corner.
        juce::Path p;
        p.addRectangle (r);
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        return p;
    }

    // A slider named "----" counts as having no value to show even while it is enabled, so its
    // dial is drawn without arc and pointer.
    bool isLive (const juce::Slider& s) { return s.isEnabled() && s.getName() != "----"; }
}

//==============================================================================
void KovaCLAF_HexaKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float p, float start, float end,
                                          juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = slider.getHeight();
    const auto r = 0.485f * w;
    // The width serves both axes, so the dial fills a square at the top and extra height is left
    // below it.
    const juce::Point<float> c (0.5f * w, 0.5f * w);
    const auto t = 0.14f * r;
    // Maps the position linearly onto the sweep: from 1.2 pi to 2.8 pi, p = 0.5 gives 2 pi, which
    // points straight up.
    const auto a = start + p * (end - start);
    const auto live = isLive (slider);

    if (live)
    {
        // The three arrays run in parallel: index 0 is the outer ring and index 1 the inner one.
        const char* names[] = { "Mod1", "Mod2" };
        const float radii[] = { 0.81f * r, 0.66f * r };
        const int ids[] = { juce::Slider::textBoxHighlightColourId, juce::Slider::trackColourId };

        for (int i = 0; i < 2; ++i)
        {
            // The depth is read through text. A missing property becomes an empty string and so 0,
            // which skips the ring.
            const auto m = slider.getProperties()[names[i]].toString().getDoubleValue();

            if (m == 0.0)
                continue;

            // The ring starts at the pointer's angle, and a depth of 1 is worth 1.6 pi: 0.25 adds
            // 0.4 pi, or 72 degrees, and a negative depth runs anticlockwise. The limits cut the
            // ring off where pointer and depth together would go past them.
            const auto to = juce::jlimit (modRingMinTurns * floatPi, modRingMaxTurns * floatPi, a + m * 1.6 * floatPi);
            g.setColour (colourOf (slider, ids[i]));
            fillStroke (g, arc (c, radii[i], a, (float) to), juce::jmax (0.043f * (float) width, 1.0f));
        }
    }

    juce::Path ticks;

    // Thirteen ticks, both ends included, because 0.0833333 is a twelfth of the sweep. Gathering
    // them in one path lets a single translucent fill cover them evenly, even where they overlap
    // on a tiny dial.
    for (int i = 0; i <= 12; ++i)
        ticks.addPath (placedRectangle ({ -0.1f * t, -r, 0.6f * t, juce::jmax (0.05f * r, 1.0f) },
                                        start + (float) i * 0.0833333f * (end - start), c));

    // Tests the enabled state and not live, so a "----" dial still lights its ticks under the
    // mouse.
    const auto hoveredAndEnabled = slider.isEnabled() && kit::isHovered (slider);
    g.setColour (juce::Colour (0xffeaeae1).withAlpha (hoveredAndEnabled ? (juce::uint8) 255 : kit::alphaByte (0.15f)));
    g.fillPath (ticks);

    if (live)
    {
        const auto pointer = placedRectangle ({ -0.5f * t, -r, t, 0.33f * r }, a, c).createPathWithRoundedCorners (2.0f);
        g.setColour (juce::Colour (0xffeaeae1));
        g.fillPath (pointer);
        g.setColour (juce::Colour (0xff2d2d1f));
        fillStroke (g, pointer, 1.0f);
    }

    // The presence of the property selects the caption, whatever its value; a dial without it is
    // finished here.
    if (! slider.getProperties().contains ("Pitch"))
        return;

    // The caption takes the bottom half of the height and the middle half of the width: 40 x 60
    // gives the area { 10, 30, 20, 30 }.
    const auto inset = (int) (0.25f * w);
    const auto textHeight = juce::jmin ((int) (0.5f * (float) h), h);
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.85f * (float) textHeight));
    g.setColour (kit::withAlpha (colourOf (slider, juce::Slider::textBoxTextColourId), live ? 1.0f : 0.35f));
    g.drawFittedText (slider.getProperties()["Pitch"].toString(), inset, h - textHeight, juce::jmax (slider.getWidth() - 2 * inset, 0),
                      textHeight, juce::Justification::centred, 1, 0.5f);
}

//==============================================================================
void KovaCLAF_ArcKnobBase::drawTrack (juce::Graphics& g, const juce::Slider& slider)
{
    // The sweep is fixed at 288 degrees, symmetrical about the top and open at the bottom. It does
    // not follow the slider's rotary angles, so those have to be 1.2 pi and 2.8 pi for the pointer
    // to end where the track does.
    trackPath = arc (knobGeometry.centre, 0.95f * knobGeometry.radius, 1.2f * floatPi, 2.8f * floatPi);
    g.setColour (colourOf (slider, juce::Slider::trackColourId).withAlpha ((juce::uint8) 0x33));
    fillStroke (g, trackPath, knobGeometry.strokeWidth);
}

void KovaCLAF_ArcKnobBase::drawArc (juce::Graphics& g, const juce::Slider& slider, double from, double to)
{
    // Uses the radius and width of the track, so the arc lies exactly over it. knobGeometry must
    // already hold the sizes of the current paint.
    g.setColour (colourOf (slider, juce::Slider::trackColourId).brighter (0.1f));
    fillStroke (g, arc (knobGeometry.centre, 0.95f * knobGeometry.radius, (float) from, (float) to), knobGeometry.strokeWidth);
}

void KovaCLAF_ArcKnobBase::drawPointer (juce::Graphics& g, const juce::Slider& slider, float angle, bool live)
{
    if (! live)
        return;

    const auto r = knobGeometry.radius;
    g.setColour (colourOf (slider, juce::Slider::trackColourId));
    // Spans 0.73 r to 0.08 r from the centre, which keeps it inside the arc at 0.95 r and off the
    // hub.
    g.fillPath (placedRectangle ({ -0.12f * r, -0.73f * r, 0.24f * r, 0.65f * r }, angle, knobGeometry.centre).createPathWithRoundedCorners (1.0f));
}

void KovaCLAF_ArcKnobBase::drawHoverFrame (juce::Graphics& g, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    fillStroke (g, kit::fittedCopy (shapePaths.frameBrackets, knobGeometry.knobArea, true), thickness);
}

void KovaCLAF_MacroKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float p, float start, float end,
                                           juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    // The caption takes the bottom 30 percent, cut to whole pixels, and the dial the rest: h = 55
    // gives k = 16, hk = 39 and a radius of 19.5. The width only centres the dial and does not
    // shrink it, so a slider much narrower than hk cannot hold the arc.
    const auto k = juce::jmin ((int) (0.3f * (float) h), h);
    const auto hk = (float) (h - k);
    auto& geo = knobGeometry;
    geo.bounds = { (float) w, (float) h };
    geo.captionArea = { 0.0f, (float) (h - k), (float) w, (float) k };
    geo.knobArea = { 0.0f, 0.0f, (float) w, hk };
    geo.radius = 0.5f * hk;
    geo.centre = { 0.5f * (float) w, geo.radius };
    geo.strokeWidth = juce::jmax (0.065f * (float) width, 1.0f);

    const auto a = start + p * (end - start);
    const auto live = isLive (slider);
    g.fillAll (colourOf (slider, juce::Slider::backgroundColourId));
    drawTrack (g, slider);

    if (live)
        drawArc (g, slider, 1.2 * floatPi, a);

    drawPointer (g, slider, a, live);

    // The name "Type" opts out of the hover frame, here and in the flat knob.
    if (live && kit::isHovered (slider) && slider.getName() != "Type")
        drawHoverFrame (g, juce::Colour (0xffaaaaaa), 1.1f);

    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.68f * (float) k));
    g.setColour (kit::withAlpha (colourOf (slider, juce::Slider::textBoxTextColourId), live ? 1.0f : 0.35f));
    g.drawFittedText (slider.getName(), geo.captionArea.translated (0.0f, 1.0f).toNearestInt(), juce::Justification::centredTop, 1, 0.5f);
}

void KovaCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float p, float start, float end,
                                          juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    const auto name = slider.getName();
    const auto bipolar = bipolarKnobNames->contains (name);
    // At 40 x 60, s = 40, y0 = 37 and bottom = 58, so the caption is { 0, 37, 40, 21 } and the
    // dial 36 wide, centred on (20, 20). The caption may begin inside the dial's square because
    // the track is open at the bottom. At 10 x 10, bottom is 9 and y0 is 10, hence the clamps.
    const auto s = juce::jmin (w, h);
    const auto y0 = s - (int) (0.08f * (float) s);
    const auto bottom = (int) (0.97f * (float) h);
    const auto kk = (float) juce::jmax (s - 4, 0);
    auto& geo = knobGeometry;
    geo.bounds = { (float) w, (float) h };
    geo.captionArea = { 0.0f, (float) juce::jmin (bottom, y0), (float) s, (float) juce::jmax (bottom - y0, 0) };
    geo.knobArea = { 2.0f, 2.0f, kk, kk };
    geo.radius = 0.5f * kk;
    geo.centre = { 2.0f + geo.radius, 2.0f + geo.radius };
    geo.strokeWidth = juce::jmax (0.08f * (float) width, 1.0f);

    const auto a = start + p * (end - start);
    const auto live = isLive (slider);
    g.fillAll (colourOf (slider, juce::Slider::backgroundColourId));
    drawTrack (g, slider);

    if (live)
    {
        // One-sided knobs fill from the track's start, bipolar ones from near the top to either
        // side, with no arc from 0.48 to 0.52. On a sweep of 1.2 pi to 2.8 pi those limits lie at
        // 1.968 pi and 2.032 pi, just beyond the fixed arc ends of 1.97 pi and 2.03 pi, so an arc
        // cannot run backwards. Move limits and ends together.
        if (! bipolar)
        {
            if (name != "Type")
                drawArc (g, slider, 1.2 * floatPi, a);
        }
        else if (p < 0.48f)
        {
            drawArc (g, slider, a, 1.97 * floatPi);
        }
        else if (p > 0.52f)
        {
            drawArc (g, slider, 2.03 * floatPi, a);
        }
    }

    drawPointer (g, slider, a, live);
    const auto hoveredAndEnabled = slider.isEnabled() && kit::isHovered (slider);

    if (hoveredAndEnabled && live && name != "Type")
        drawHoverFrame (g, colourOf (slider, juce::Slider::trackColourId).withAlpha ((juce::uint8) 0xcc), 1.1f);

    const auto text = colourOf (slider, juce::Slider::textBoxTextColourId);

    if (name != "Type")
    {
        g.setFont (kit::faceAtPointHeight ("SemiBold", 0.57f * geo.captionArea.getHeight()));
        g.setColour (text.darker (0.3f));
        g.drawFittedText (name, geo.captionArea.translated (0.0f, 1.0f).toNearestInt(), juce::Justification::centred, 1, 0.5f);
    }

    if (bipolar && ! hoveredAndEnabled)
    {
        // With kk = 36 the strip starts at 30 and is 36 + 3 - 30 = 9 high. It spans the whole
        // slider width, so the two signs land at opposite edges.
        const auto top = (int) (0.85f * kk);
        const juce::Rectangle<int> strip (0, top, w, (int) kk + (int) (0.1f * kk) - top);
        g.setFont (kit::faceAtPointHeight ("SemiBold", 1.1f * (float) strip.getHeight()));
        g.setColour (text.withAlpha ((juce::uint8) 0xff));
        g.drawFittedText ("-", strip, juce::Justification::centredLeft, 1, 0.5f);
        g.drawFittedText ("+", strip, juce::Justification::centredRight, 1, 0.5f);
    }
}

//==============================================================================
juce::String KovaCLAF_SmthSlider::valueText (double value)
{
    // Rounds down to whole percent, drops the sign and pads to three digits, so the text keeps its
    // length up to 100 percent: 0.256 reads "025 %", 1.0 reads "100 %" and -0.5 reads "050 %".
    return juce::String (std::abs ((int) std::floor (value * 100.0))).paddedLeft ('0', 3) + " %";
}

void KovaCLAF_SmthSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    // The value gets 57 percent of the height and the label the rest: h = 40 gives b = 22 and
    // leaves 18. The label is laid out in the full bounds, so only its font height keeps it above
    // the value.
    const auto b = juce::jmin ((int) (0.57f * (float) h), h);
    const auto text = colourOf (slider, juce::Slider::textBoxTextColourId);

    g.fillAll (colourOf (slider, juce::Slider::backgroundColourId));

    if (kit::isHovered (slider))
    {
        g.setColour (text.brighter (0.5f).withAlpha ((juce::uint8) 0x26));
        g.fillRect (slider.getLocalBounds());
    }

    g.setColour (text.darker (0.35f));
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.75f * (float) (h - b)));
    g.drawFittedText ("Smooth :", slider.getLocalBounds(), juce::Justification::topLeft, 1, 0.3f);

    g.setColour (text.brighter (0.2f));
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.8f * (float) b));
    g.drawFittedText (valueText (slider.getValue()), { 0, h - b, w, b }, juce::Justification::centredBottom, 1, 0.3f);
}

//==============================================================================
void KovaCLAF_ProbSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto hovered = kit::isHovered (slider);
    // Painted ahead of the enabled check, so a disabled slider still reacts to the mouse but shows
    // no bar. Brightening by 0 leaves a colour unchanged.
    g.fillAll (colourOf (slider, juce::Slider::backgroundColourId).brighter (hovered ? 0.05f : 0.0f));

    if (! slider.isEnabled())
        return;

    const auto v = (float) slider.getValue();
    g.setColour (colourOf (slider, juce::Slider::trackColourId).brighter (hovered ? 0.2f : 0.0f));
    // The value is a share of the width inside a one-pixel margin: 52 wide at 0.25 gives 12.5
    // pixels. Negative results become zero, but nothing limits the upper end, so the bar stays
    // inside only for values up to 1.
    g.fillRect (1.0f, 1.0f, juce::jmax (((float) slider.getWidth() - 2.0f) * v, 0.0f), (float) juce::jmax (slider.getHeight() - 2, 0));
}

/*
 * Paints linear sliders whose values JUCE has already turned into pixel positions: for most looks
 * p is the place to draw the bar's end or the thumb, while the octave and wave looks read the
 * value itself. Every look fills the background first, and later calls cover earlier ones, so the
 * order of the drawing blocks is the layering. What differs between two sliders of one look comes
 * from the slider passed in: its colours, size, name, properties or text suffix. The drawing
 * methods store nothing in the look, which lets one instance serve many sliders.
 */
#include "KovaCLAF_LinearSliders.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/laf/KitDialDrawing.h"

namespace
{
    using kit::colourOf;

    void fillBackground (juce::Graphics& g, const juce::Slider& s) { g.fillAll (colourOf (s, juce::Slider::backgroundColourId)); }

    void strokeRounded (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Going through text accepts a property stored as a number or as a string. A property that was
    // never set reads as 0, which the step slider takes as "no marker".
    double propertyAsDouble (const juce::Component& c, const char* name)
    {
        return c.getProperties()[name].toString().getDoubleValue();
    }

    // Tells which axis a slider position lies on. The mix slider needs this because p is an x
    // coordinate for these styles and a y coordinate for the others.
    bool isHorizontalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }
}

//==============================================================================
void KovaCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& s)
{
    fillBackground (g, s);

    const auto enabled = s.isEnabled();
    const auto track = colourOf (s, juce::Slider::trackColourId);
    // The column keeps 3% of the width free on either side: with x = 0 and width 100 it runs from
    // 3 to 97.
    const auto left = (float) x + 0.03f * (float) width;
    const auto c = juce::jmax (0.0f, 0.94f * (float) width);
    // p is a y coordinate, so a higher value means a smaller p and a taller bar. If p falls below
    // the track the height becomes 0 instead of negative, and bottom then equals p.
    const auto barHeight = juce::jmax (0.0f, (float) (y + height) - p);
    const auto bottom = p + barHeight;

    g.setColour (kit::withAlpha (track.darker (0.5f), 0.1f));
    g.fillRect (juce::Rectangle<float> (left, (float) y, c, bottom - (float) y));

    // The gradient is tied to p and bottom, not to the whole column, so the strongest colour stays
    // at the value's edge however short the bar is.
    g.setGradientFill ({ kit::withAlpha (track, enabled ? 0.5f : 0.1f), left + c / 2, p,
                         kit::withAlpha (track.darker (0.7f), enabled ? 0.2f : 0.035f), left + c / 2, bottom, false });
    g.fillRect (juce::Rectangle<float> (left, p, c, barHeight));

    const auto lineColour = kit::withAlpha (track.brighter (0.7f), enabled ? 1.0f : 0.2f);
    juce::Path valueLine;
    // addLineSegment builds a filled outline 2 px thick and centred on p, hence fillPath below and
    // not strokePath.
    valueLine.addLineSegment ({ left, p, left + c, p }, 2.0f);
    g.setColour (lineColour);
    g.fillPath (valueLine);

    // No colour is set here: the frame takes lineColour, which is still current from the value
    // line.
    if (enabled && kit::isHovered (s, false))
        g.drawRect (kit::boundsOf (s), 1.0f);
}

//==============================================================================
void KovaCLAF_ProbLFO_ProbSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider& s)
{
    fillBackground (g, s);

    const auto thumb = colourOf (s, juce::Slider::thumbColourId);
    // The faint column takes the component's full size, while the bar below follows the track
    // rectangle JUCE passes in.
    g.setColour (kit::withAlpha (thumb, 0.15f));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.0f, juce::jmax (0.0f, (float) s.getWidth() - 1.0f), (float) s.getHeight()));

    juce::Path bar;
    // The four flags round the two top corners and leave the bottom ones square. JUCE limits a
    // radius to half the side, so a bar 6 px high gets a vertical radius of 3 instead of 8.
    bar.addRoundedRectangle ((float) x + 0.5f, p, (float) width - 1.0f, (float) (y + height) - p, 8.0f, 8.0f, true, true, false, false);
    g.setColour (thumb);
    g.fillPath (bar);
}

//==============================================================================
void KovaMod2_CLAF_ProbLFO_ProbSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float minPos,
                                                         float, juce::Slider::SliderStyle, juce::Slider& s)
{
    fillBackground (g, s);

    const auto W = (float) s.getWidth();
    const auto H = (float) s.getHeight();
    const auto outline = colourOf (s, juce::Slider::textBoxOutlineColourId);

    g.setColour (colourOf (s, juce::Slider::backgroundColourId));
    g.fillRoundedRectangle ({ 1.0f, 0.0f, juce::jmax (0.0f, W - 2.0f), H }, 4.0f);

    // The rulings mark minPos and the top of the track. They come before the bar, so the bar
    // covers them where they cross.
    g.setColour (outline);
    g.drawLine (1.0f, minPos, W - 1.0f, minPos, 1.0f);
    g.drawLine (1.0f, (float) y, W - 1.0f, (float) y, 1.0f);

    const auto c = (float) width - 1.0f;
    g.setColour (colourOf (s, juce::Slider::trackColourId));
    // The factors centre the bar, as 0.105 + 0.79 + 0.105 = 1. With x = 0 and width 101, c is 100
    // and the bar runs from 11 to 90. The clamp on the height leaves an empty bar when p is below
    // the track.
    g.fillRect (juce::Rectangle<float> ((float) x + 0.5f + 0.105f * c, p, juce::jmax (0.0f, 0.79f * c),
                                        juce::jmax (0.0f, (float) (y + height) - p)));

    // The frame comes last so that the bar can't paint over its bottom edge.
    g.setColour (outline);
    g.drawRect (kit::boundsOf (s), 1.0f);
}

//==============================================================================
void KovaCLAF_Step16StepSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int height, float p, float, float,
                                                  juce::Slider::SliderStyle, juce::Slider& s)
{
    fillBackground (g, s);

    // The inner area starts at 1 and is 2 px smaller than the component, which leaves room for the
    // frame line. The clamps keep a tiny component from giving negative sizes.
    const auto w = (float) juce::jmax (0, s.getWidth() - 2);
    const auto h = (float) juce::jmax (0, s.getHeight() - 2);
    const auto frameColour = colourOf (s, juce::Slider::rotarySliderOutlineColourId);
    g.setColour (kit::isHovered (s, false) ? frameColour.brighter (0.3f) : frameColour);
    g.drawRoundedRectangle ({ 1.0f, 1.0f, w, h }, 1.0f, 1.0f);

    const auto t = juce::jmax (0.0f, 0.083333f * h);
    const auto inset = juce::jmax (1.0f, 0.05f * w);
    const auto e = 0.505f * t;
    const auto hf = (float) height;
    // Squeezes p from 0..height into a range that keeps the whole thumb inside the frame; e is
    // slightly more than half the thumb's thickness t. With component and track height 122, h is
    // 120, t about 10 and e about 5.05: p = 0 gives 6.05, p = 61 stays 61 and p = 122 gives
    // 115.95. A height of 0 skips the division.
    const auto cy = hf > 0.0f ? (e + 1.0f) + (hf - e - 1.0f - (e + 1.0f)) * p / hf : e + 1.0f;

    if (s.isEnabled())
    {
        // "Mod1" is drawn near the left edge and "Mod2" near the right, so both depths can be seen
        // at once.
        const struct
        {
            const char* property;
            float xFactor;
            int colourId;
        } markers[] = { { "Mod1", 0.113f, juce::Slider::textBoxHighlightColourId }, { "Mod2", 0.92f, juce::Slider::trackColourId } };

        for (const auto& marker : markers)
        {
            const auto m = (float) propertyAsDouble (s, marker.property);

            if (m == 0.0f)
                continue;

            // The depth is a fraction of the inner height, and a positive one points up. With h =
            // 120 and cy = 61, a depth of 0.25 ends at 31, while 0.75 would end at -29 and is held
            // at 1, the frame's top.
            const auto ye = juce::jlimit (1.0f, h + 1.0f, cy - h * m);
            const auto xm = marker.xFactor * w;
            g.setColour (kit::withAlpha (colourOf (s, marker.colourId), 0.9f));
            juce::Path line;
            line.startNewSubPath (xm, cy);
            line.lineTo (xm, ye);
            g.strokePath (line, juce::PathStrokeType (0.11f * w));
        }
    }

    // Drawn after the markers, so the thumb covers the ends where they start from its centre.
    const juce::Rectangle<float> thumb (1.0f + inset, cy - t / 2.0f, juce::jmax (0.0f, w - 2.0f * inset), t);
    g.setColour (colourOf (s, juce::Slider::thumbColourId));
    g.fillRoundedRectangle (thumb, 1.0f);
    g.setColour (colourOf (s, juce::Slider::backgroundColourId).darker (0.9f));
    g.drawRoundedRectangle (thumb, 1.0f, 0.9f);
}

//==============================================================================
void KovaCLAF_OctSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                           juce::Slider& s)
{
    fillBackground (g, s);

    const auto W = (float) s.getWidth();
    const auto H = (float) s.getHeight();
    // Values -2 to 2 select boxes 0 to 4, so a value of 1 fills the fourth box. The cast drops the
    // fraction, and a result outside 0 to 4 leaves all five boxes unfilled.
    const auto selected = (int) (s.getValue() + 2.0);
    const auto b = juce::jmax (0.0f, 0.2f * W);
    const auto origin = (W - 5.0f * b) / 2.0f;

    for (int k = 0; k < 5; ++k)
    {
        // Half a pixel is left free on both sides, so neighbours stay 1 px apart: at W = 100 box 2
        // runs from 40.5 to 59.5.
        const juce::Rectangle<float> r (origin + (float) k * b + 0.5f, 0.0f, juce::jmax (0.0f, b - 1.0f), H);

        if (k == selected)
        {
            g.setColour (colourOf (s, juce::Slider::thumbColourId));
            g.fillRect (r);
            continue;
        }

        g.setColour (colourOf (s, juce::Slider::rotarySliderFillColourId));
        g.fillRect (r);
        g.setColour (colourOf (s, juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (r, 1.0f);
    }

    if (kit::isHovered (s))
    {
        g.setColour (kit::withAlpha (colourOf (s, juce::Slider::thumbColourId).darker (0.5f), 0.7f));
        g.drawRect (kit::boundsOf (s), 2.0f);
    }
}

//==============================================================================
void KovaCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& s)
{
    fillBackground (g, s);

    const auto W = (float) s.getWidth();
    const auto H = (float) s.getHeight();
    const auto t = 0.2f * (float) height;
    const auto& name = s.getName();
    // The component's name switches the behaviour, so renaming such a slider removes its captions
    // and makes its value line start at the left.
    const bool centred = name == "balance" || name == "shuffle";

    g.setColour (colourOf (s, juce::Slider::rotarySliderOutlineColourId));
    strokeRounded (g, { (float) x, (float) height / 2.0f }, { (float) (x + width), (float) height / 2.0f }, t);

    // Keeps the round thumb off the component's edges: at W = 200 its centre stays between 14 and
    // 186, even when p is 4.
    const auto tx = juce::jlimit (0.07f * W, 0.93f * W, p);
    const auto ty = (float) y + (float) height / 2.0f;

    if (s.isEnabled())
    {
        // A centred slider grows its value line from the middle towards the thumb, to either side.
        // The others grow it from the track's left end.
        const juce::Point<float> start = centred ? juce::Point<float> (0.5f * W, ty) : juce::Point<float> ((float) x, (float) height / 2.0f);
        g.setColour (kit::withAlpha (colourOf (s, juce::Slider::trackColourId), 0.7f));
        strokeRounded (g, start, { tx, ty }, t);

        const auto d = 2.35f * t;
        const auto thumbArea = juce::Rectangle<float> (d, d).withCentre ({ tx, ty });
        const auto thumb = colourOf (s, juce::Slider::thumbColourId);
        g.setColour (kit::isHovered (s) ? thumb.brighter (0.5f) : thumb);
        g.fillEllipse (thumbArea);
        g.setColour (juce::Colour (0x90292929));
        g.drawEllipse (thumbArea, 1.0f);
    }

    if (! centred)
        return;

    // The captions use a strip at the bottom. With W = 200 and H = 60, d is 16 and z is 41, giving
    // a strip 168 px wide and 18 px high.
    const auto d = (int) (0.08f * W);
    const auto z = (int) (0.69f * H);
    const juce::Rectangle<int> band (d, juce::jmin (z, s.getHeight() - 1), juce::jmax (0, s.getWidth() - 2 * d),
                                     juce::jmax (0, s.getHeight() - 1 - z));
    const auto colour = colourOf (s, juce::Slider::textBoxTextColourId).darker (0.35f);
    g.setColour (colour);
    g.setFont (kit::faceAtPointHeight ("Bold", 0.95f * (float) band.getHeight()));
    const bool balance = name == "balance";
    g.drawFittedText (balance ? "1" : "-", band, juce::Justification::centredLeft, 1, 0.3f);
    g.drawFittedText (balance ? "2" : "+", band, juce::Justification::centredRight, 1, 0.3f);

    const auto bandF = band.toFloat();
    juce::Path marker;
    // The triangle points up at the strip's centre; its base is 7% of W wide, from 93 to 107 at W
    // = 200.
    marker.addTriangle (bandF.getCentreX(), bandF.getCentreY(), 0.465f * W, bandF.getBottom(), 0.535f * W, bandF.getBottom());
    g.fillPath (marker);
}

//==============================================================================
void KovaCLAF_MixLevSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float, float,
                                              juce::Slider::SliderStyle style, juce::Slider& s)
{
    fillBackground (g, s);

    // The track is 13% of the width, held between 2 and 10 px: width 40 gives 5.2, width 10 gives
    // 2 and width 100 gives 10.
    const auto thickness = juce::jmin (juce::jmax (0.13f * (float) width, 2.0f), 10.0f);
    const auto cx = (float) x + (float) width / 2.0f;
    const juce::Point<float> base (cx, (float) (y + height));
    g.setColour (colourOf (s, juce::Slider::rotarySliderOutlineColourId));
    strokeRounded (g, base, { cx, (float) y }, thickness);

    const auto v = isHorizontalStyle (style) ? juce::Point<float> (p, (float) y + (float) height / 2.0f) : juce::Point<float> (cx, p);
    const auto track = colourOf (s, juce::Slider::trackColourId);

    if (s.isEnabled())
    {
        g.setColour (track);
        strokeRounded (g, base, v, juce::jmax (thickness, 1.0f));
    }

    // The casts cut the thumb to whole pixels: a component of 30 by 100 gives 24 by 16. The thumb
    // is also drawn when the slider is disabled, unlike the value line.
    const auto tw = (float) juce::jmax (0, (int) (0.8f * (float) s.getWidth()));
    const auto th = (float) juce::jmax (0, (int) (0.16f * (float) s.getHeight()));
    g.setColour (kit::withAlpha (track.brighter (0.3f), 0.5f));
    g.fillRoundedRectangle (kit::reducedBy (juce::Rectangle<float> (tw, th).withCentre (v), 0.08f * th), 1.0f);

    if (s.isEnabled() && kit::isHovered (s))
    {
        g.setColour (kit::withAlpha (track, 0.9f));
        g.strokePath (kit::fittedCopy (shapes.wideBrackets, kit::boundsOf (s), false), juce::PathStrokeType (1.5f));
    }
}

//==============================================================================
void KovaMod2_CLAF_WaveSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                                 juce::Slider& s)
{
    const auto W = (float) s.getWidth();
    const auto H = (float) s.getHeight();
    const auto c = colourOf (s, juce::Slider::thumbColourId);
    fillBackground (g, s);
    g.setColour (kit::withAlpha (c.darker (0.1f), 0.15f));
    g.fillRect (kit::boundsOf (s));

    const auto suffix = s.getTextValueSuffix();
    const auto v = (float) s.getValue();
    juce::Path wave;

    // Without a suffix there is no wave to choose, so the slider shows just its background.
    if (suffix.isEmpty())
        return;

    if (v > 0.0f)
    {
        // The list holds its numbers in order, so the position found is the wave's index: "7"
        // gives 7. Other text, such as "13", gives -1 and ends the paint with the background
        // alone.
        const auto k = waveIndexNames.indexOf (suffix);

        if (k < 0)
            return;

        wave = iconSet->makeStepShape (k, v, { 0.0f, 0.0f, W, H });
    }
    else
    {
        wave.startNewSubPath (0.0f, H - 2.0f);
        wave.lineTo (W, H - 2.0f);
    }

    // Using the wave's own bounds puts the full colour range on low and high waves alike.
    const auto bounds = wave.getBounds();
    g.setGradientFill ({ kit::withAlpha (c.brighter (0.1f), 0.85f), bounds.getCentreX(), bounds.getY(),
                         kit::withAlpha (c.darker (0.1f), 0.2f), bounds.getCentreX(), bounds.getBottom(), false });
    g.fillPath (wave);
    g.setColour (c.darker (0.2f));
    g.strokePath (wave, juce::PathStrokeType (juce::jmax (0.035f * W, 1.0f)));
}

// Each call returns a new holder. A component doesn't own the look set on it, so the caller must
// keep the holder for as long as a slider uses the look.
SpinLockedShared<KovaCLAF_HoriSlider> acquireSharedHoriSliderLaf() { return {}; }
SpinLockedShared<KovaMod2_CLAF_ProbLFO_ProbSlider> acquireSharedMod2ProbSliderLaf() { return {}; }

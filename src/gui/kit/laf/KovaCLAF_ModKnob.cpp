/*
 * Paints the modulation depth knobs from the slider's colours, position and text value suffix,
 * which serves as the source label. Both drawRotarySlider variants work from back to front:
 * background, disc or sign, ring, label and, last, the hover brackets. The largest centred square
 * of the slider sizes the disc and the ring, while ringAngles turns the position into a signed
 * segment that fillRingSegment fills. The stored icon and bracket paths are left as built, and
 * each paint fits copies of them.
 */
#include "gui/kit/laf/KovaCLAF_ModKnob.h"

#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"

namespace
{
    // The font height follows the area, so the caller's inset decides the text size. A long suffix
    // is squeezed to no less than 0.3 of its width, and an empty suffix or an empty area draws
    // nothing.
    void drawSourceLabel (juce::Graphics& g, const juce::Slider& slider, juce::Rectangle<int> area)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
        g.setFont (juce::Font ("Numb", 1.0f, juce::Font::bold).withPointHeight (0.955f * (float) area.getHeight()));
        g.drawFittedText (slider.getTextValueSuffix(), area, juce::Justification::centred, 1, 0.3f);
    }

    void fillRingSegment (juce::Graphics& g, juce::Point<float> centre, float radius, std::pair<float, float> angles,
                          float innerRatio, juce::Colour colour)
    {
        // Two zero angles are how ringAngles reports a centred knob, so no ring is drawn. The
        // exact comparison works because a real segment has -0.1 or 0.1 as its first angle.
        if (angles.first == 0.0f && angles.second == 0.0f)
            return;

        juce::Path segment;
        segment.addPieSegment (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, angles.first,
                               angles.second, innerRatio);
        g.setColour (colour);
        g.fillPath (segment);
    }

    void strokeBrackets (juce::Graphics& g, const juce::Path& brackets, juce::Rectangle<float> area, float thickness)
    {
        // Fitting comes before stroking, so the thickness is not scaled along with the shape.
        const auto fitted = kit::fittedCopy (brackets, area, true);
        g.strokePath (fitted, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

KovaCLAF_ModKnob3::KovaCLAF_ModKnob3() : plusCircleIcon (createPlusCircleIcon()) {}

juce::Path KovaCLAF_ModKnob3::createPlusCircleIcon()
{
    constexpr float c = 331.371f; // control distance of a quarter arc of radius 600 from its axis points
    juce::Path p;

    p.startNewSubPath (600.0f, 0.0f);
    p.cubicTo (600.0f + c, 0.0f, 1200.0f, 600.0f - c, 1200.0f, 600.0f);
    p.cubicTo (1200.0f, 600.0f + c, 600.0f + c, 1200.0f, 600.0f, 1200.0f);
    p.cubicTo (600.0f - c, 1200.0f, 0.0f, 600.0f + c, 0.0f, 600.0f);
    p.cubicTo (0.0f, 600.0f - c, 600.0f - c, 0.0f, 600.0f, 0.0f);
    p.closeSubPath();

    // The plus is centred because lo + hi and a + b both make 1200. Its arms are b - a = 191.602
    // thick and hi - lo = 676.318 long; change the numbers in pairs, or the sign moves off the
    // disc's centre.
    constexpr float lo = 261.841f, hi = 938.159f, a = 504.199f, b = 695.801f;
    p.startNewSubPath (a, lo);
    p.lineTo (a, a);
    p.lineTo (lo, a);
    p.lineTo (lo, b);
    p.lineTo (a, b);
    p.lineTo (a, hi);
    p.lineTo (b, hi);
    p.lineTo (b, b);
    p.lineTo (hi, b);
    p.lineTo (hi, a);
    p.lineTo (b, a);
    p.lineTo (b, lo);
    p.closeSubPath();

    return p;
}

std::pair<float, float> KovaCLAF_ModKnob3::ringAngles (float p, float startAngle, float endAngle) noexcept
{
    if (p == 0.5f)
        return { 0.0f, 0.0f };

    return { p < 0.5f ? -0.1f : 0.1f, (endAngle - startAngle) * (p - 0.5f) };
}

void KovaCLAF_ModKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto sw = (float) slider.getWidth();
    const auto sh = (float) slider.getHeight();
    auto square = juce::Rectangle<float> (sw, sh);

    if (width != height)
    {
        // A 60 x 40 slider gives { 10, 0, 40, 40 }. The square lies in the slider's own
        // coordinates while the ring's centre below comes from the arguments, so disc and ring
        // share a centre when the arguments cover the whole slider.
        const auto q = height < width ? sh : sw;
        square = { (sw - q) / 2.0f, (sh - q) / 2.0f, q, q };
    }

    const auto inset = juce::jmax (0.02f * square.getWidth(), 1.0f);
    const auto disc = square.reduced (inset);
    const auto radius = 0.49f * juce::jmin (square.getWidth(), square.getHeight());
    const juce::Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height);
    const auto strokeWidth = juce::jmax (0.08f * (float) width, 1.0f);
    innerRatio = 0.75f;

    const auto enabled = slider.isEnabled();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (slider.getTextValueSuffix().isNotEmpty() && enabled)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillEllipse (disc);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 25));
        g.drawEllipse (disc, 0.8f);

        const auto ring = slider.findColour (juce::Slider::trackColourId).brighter (0.05f).brighter (0.3f);
        fillRingSegment (g, centre, 0.77f * radius, ringAngles (sliderPos, rotaryStartAngle, rotaryEndAngle), innerRatio,
                         ring.withAlpha ((juce::uint8) 230));

        // A quarter of the width goes on each side, so 40 x 40 leaves 20 x 20 for the label. At 60
        // x 20 the height would be 20 - 30 = -10, hence the clamp to zero.
        const auto k = (int) (0.25f * sw);
        drawSourceLabel (g, slider, { k, k, juce::jmax (0, (int) sw - 2 * k), juce::jmax (0, (int) sh - 2 * k) });
    }
    else
    {
        const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
        g.setColour (kit::withAlpha (outline, enabled ? 1.0f : 0.35f));
        g.fillPath (kit::fittedCopy (plusCircleIcon, disc.reduced (1.0f), true));
    }

    if (enabled && kit::isHovered (slider, false))
    {
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).darker (0.3f));
        strokeBrackets (g, shapePaths.longBrackets, { sw, sh }, strokeWidth);
    }
}

// Unlike the other variant, this one keeps its disc and label when disabled and drops only the
// ring and brackets. It works on a whole-pixel square and fits the brackets to that square, not to
// the whole slider.
void KovaCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto sw = slider.getWidth();
    const auto sh = slider.getHeight();
    auto square = juce::Rectangle<int> (sw, sh);

    if (width != height)
    {
        const auto u = height < width ? sh : sw;
        square = { sw / 2 - u / 2, sh / 2 - u / 2, u, u };
    }

    // The ring reaches 0.8 x 0.49 = 0.392 of the square's side, slightly more than the 0.77 x 0.49
    // = 0.377 of the other variant.
    const auto radius = 0.8f * 0.49f * (float) juce::jmin (square.getWidth(), square.getHeight());
    const juce::Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height);
    const auto strokeWidth = juce::jmax (0.08f * (float) width, 1.0f);
    const auto enabled = slider.isEnabled();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillEllipse (square.reduced (1).toFloat());

    if (enabled)
    {
        const auto ring = slider.findColour (juce::Slider::trackColourId).brighter (0.05f).brighter (0.2f);
        fillRingSegment (g, centre, radius, KovaCLAF_ModKnob3::ringAngles (sliderPos, rotaryStartAngle, rotaryEndAngle),
                         innerRatio, ring.withAlpha ((juce::uint8) 230));
    }

    drawSourceLabel (g, slider, square.reduced ((int) (0.25f * (float) square.getWidth())));

    if (enabled && kit::isHovered (slider, false))
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        strokeBrackets (g, shapePaths.longBrackets, square.toFloat(), strokeWidth);
    }
}

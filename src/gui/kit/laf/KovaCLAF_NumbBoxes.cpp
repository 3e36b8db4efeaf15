/*
 * Draws number boxes through one shared paint routine and one drawing step per style.
 * KovaCLAF_NumbBoxBase::drawRotarySlider gathers size, state, value and text into a Box, clears
 * the background and passes the Box to the virtual drawBox, which adds the slider's colours and,
 * in the plain style, looks at its name. withSize turns the size rule of the text into a font, and
 * drawBoxText places the text. Shapes with a design box are stretched as copies on each paint and
 * stroked afterwards, which keeps their line widths even.
 */
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"

#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"

namespace
{
    // Three rules scale the font: a plain height, a point height cut to a whole number, or a
    // fractional point height. With factor 0.8 and height 18 the product is 14.4, which the second
    // rule cuts to 14 and the others keep. The lower limits of 0.1 and 1 keep a zero-height box
    // from asking for a font of no size.
    juce::Font withSize (const BoxText& text, float height)
    {
        const juce::Font base ("SemiBold", juce::jmax (height, 0.1f), juce::Font::bold);

        switch (text.size)
        {
            case BoxText::Size::plainHeight:      return base.withHeight (juce::jmax (text.factor * height, 0.1f));
            case BoxText::Size::wholePointHeight: return base.withPointHeight ((float) juce::jmax (1, (int) (text.factor * height)));
            case BoxText::Size::pointHeight:      break;
        }

        return base.withPointHeight (juce::jmax (text.factor * height, 0.1f));
    }

    juce::Path makeStepArrow()
    {
        // The shoulders sit at 82 of 100, so the point takes the right 18 percent of the box at
        // whatever width it is stretched to. The chainer box cuts about the same share off its
        // text area.
        juce::Path p;
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (82.0f, 0.0f);
        p.lineTo (100.0f, 30.0f);
        p.lineTo (82.0f, 60.0f);
        p.lineTo (0.0f, 60.0f);
        p.closeSubPath();
        return p;
    }

    juce::Path makeCornerBrackets()
    {
        constexpr float x = 0.0f, y = 0.0f, w = 100.0f, h = 25.0f;
        // 0.3 x 25 = 7.5 is cut to 7, the arm length in both directions. The later stretch is
        // uneven, so an arm becomes 7 percent of the box width and 28 percent of its height: 7 x 7
        // at 100 x 25, but 3.5 x 7 at 50 x 25.
        constexpr auto t = (float) (int) (0.3f * h);
        juce::Path p;

        // Each call adds one open L as its own sub-path, from the end of one arm through the
        // corner to the end of the other, so no line joins the four corners.
        const auto corner = [&p] (float x0, float y0, float cx, float cy, float x1, float y1)
        {
            p.startNewSubPath (x0, y0);
            p.lineTo (cx, cy);
            p.lineTo (x1, y1);
        };

        corner (x, y + t, x, y, x + t, y);
        corner (x, y + h - t, x, y + h, x + t, y + h);
        corner (x + w, y + t, x + w, y, x + w - t, y);
        corner (x + w, y + h - t, x + w, y + h, x + w - t, y + h);
        return p;
    }

    /** A copy of the path stretched to fill the area without keeping proportions. */
    juce::Path stretchedCopy (const juce::Path& path, juce::Rectangle<float> area)
    {
        auto copy = path;
        copy.scaleToFit (area.getX(), area.getY(), area.getWidth(), area.getHeight(), false);
        return copy;
    }

    void strokePathMitered (juce::Graphics& g, const juce::Path& path, float thickness)
    {
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

//==============================================================================
void KovaCLAF_NumbBoxBase::drawRotarySlider (juce::Graphics& g, int, int, int, int height, float, float, float,
                                             juce::Slider& slider)
{
    // Sizes are read from the slider itself. Of the size arguments only the height is kept, for
    // the bracket thickness of KovaMod2_CLAF_NumbBoxSlider2.
    Box box;
    box.W = slider.getWidth();
    box.H = slider.getHeight();
    box.heightArgument = height;
    box.enabled = slider.isEnabled();
    box.hovered = kit::isHovered (slider);
    box.value = (float) slider.getValue();
    box.text = getBoxText (look, { slider.getName(), slider.getValue(), slider.getTextValueSuffix(),
                                   slider.getTextFromValue (slider.getValue()) });

    // The background goes down first, because some styles leave parts of the box unpainted or
    // blend translucent colours over it.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    drawBox (g, slider, box);
}

juce::Rectangle<int> KovaCLAF_NumbBoxBase::textAreaOf (const Box& box) noexcept
{
    // A box of height 20 gives a top of 1 and a height of 19. At height 0 the top stays 0, so the
    // height cannot become -1.
    const auto top = juce::jmin (1, box.H);
    return { 0, top, box.W, box.H - top };
}

void KovaCLAF_NumbBoxBase::drawBoxText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

void KovaCLAF_NumbBoxBase::strokeRect (juce::Graphics& g, juce::Rectangle<float> area, float thickness)
{
    juce::Path p;
    p.addRectangle (area);
    strokePathMitered (g, p, thickness);
}

//==============================================================================
void KovaCLAF_NumbBoxSliderNoLabel::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    const auto inner = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (box.W - 2, 0), (float) juce::jmax (box.H - 2, 0));

    // A disabled box ends here as a flat, darker field without text, bar or outline.
    if (! box.enabled)
    {
        g.setColour (slider.findColour (juce::Slider::backgroundColourId).darker (0.2f));
        g.fillRect (inner);
        return;
    }

    const auto name = slider.getName();

    // These two names, matched exactly, get a level bar beneath the text, so renaming either
    // slider removes it. The bar takes the value as a share of the inner width: width 52 and value
    // 0.5 give 25 pixels. A negative value gives no bar, but the upper end is not limited, so the
    // range has to stop at 1 for the bar to stay inside.
    if (name == "Pitch Rnd" || name == "Diffuse")
    {
        g.setColour (kit::withAlpha (slider.findColour (juce::Slider::trackColourId), 0.25f));
        g.fillRect (inner.withWidth (juce::jmax ((float) (box.W - 2) * box.value, 0.0f)));
    }

    const auto textArea = textAreaOf (box);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (withSize (box.text, (float) textArea.getHeight()));
    drawBoxText (g, box.text.text, textArea);

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (box.hovered ? outline.brighter (0.8f) : outline);
    // The stroke straddles the edge of inner, which lies one pixel in, so at 1.3 it covers 0.35 to
    // 1.65 and stays within the box.
    strokeRect (g, inner, box.hovered ? 3.0f : 1.3f);
}

void KovaCLAF_MinMaxNumbBoxSlider::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    const auto hot = box.hovered && box.enabled;
    const auto field = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (box.W - 1, 0), (float) juce::jmax (box.H - 1, 0));

    // The two darker shades below exclude each other, because hot already requires an enabled box.
    auto fill = slider.findColour (juce::Slider::textBoxOutlineColourId);

    if (hot)
        fill = fill.darker (0.15f);

    if (! box.enabled)
        fill = fill.darker (0.5f);

    g.setColour (fill);
    g.fillRoundedRectangle (field, 2.0f);

    if (! box.enabled)
        return;

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (withSize (box.text, (float) box.H));
    drawBoxText (g, box.text.text,
                 juce::Rectangle<float> (1.5f, 1.5f, (float) juce::jmax (box.W - 3, 0), (float) juce::jmax (box.H - 3, 0)).toNearestInt());

    if (hot)
    {
        juce::Path outline;
        outline.addRoundedRectangle (field, 2.0f);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId).darker (0.9f));
        strokePathMitered (g, outline, 1.5f);
    }
}

KovaCLAF_ChainerStepNumbBoxSliderl::KovaCLAF_ChainerStepNumbBoxSliderl()
    : KovaCLAF_NumbBoxBase (NumbBoxLook::chainerStep), stepArrowPath (makeStepArrow())
{
}

void KovaCLAF_ChainerStepNumbBoxSliderl::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    // Built ahead of the state check because both states stroke it; for a disabled box the outline
    // is all that is drawn.
    const auto tag = stretchedCopy (stepArrowPath, { 1.0f, 1.0f, (float) juce::jmax (box.W - 2, 0), (float) juce::jmax (box.H - 2, 0) });

    if (! box.enabled)
    {
        g.setColour (slider.findColour (juce::Slider::backgroundColourId).darker (0.2f));
        strokePathMitered (g, tag, 1.0f);
        return;
    }

    const auto textArea = textAreaOf (box);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (withSize (box.text, (float) textArea.getHeight()));
    // The text is centred in the part left of the point: at width 50, (int) 8.5 = 8 pixels go and
    // 42 remain.
    drawBoxText (g, box.text.text, textArea.withWidth (juce::jmax (box.W - (int) (0.17f * (float) box.W), 0)));

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (box.hovered ? outline.brighter (0.8f) : outline);
    strokePathMitered (g, tag, box.hovered ? 3.0f : 1.3f);
}

void KovaCLAF_NoteEchoNumbBox::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), box.enabled ? 1.0f : 0.35f));
    g.setFont (withSize (box.text, (float) box.H));
    drawBoxText (g, box.text.text, { box.W, box.H });

    if (box.hovered && box.enabled)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (juce::Rectangle<int> (box.W, box.H), 1);
    }
}

void KovaMod2_CLAF_NumbBoxSlider::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (withSize (box.text, (float) box.H));
    drawBoxText (g, box.text.text, { box.W, box.H });

    // Painted after the text at 0.3 opacity, so the highlight tints the digits too. It does not
    // depend on the enabled state.
    if (box.hovered)
    {
        g.setColour (kit::withAlpha (slider.findColour (juce::Slider::trackColourId).brighter (0.5f), 0.3f));
        g.fillRect (juce::Rectangle<int> (box.W, box.H));
    }
}

KovaMod2_CLAF_NumbBoxSlider2::KovaMod2_CLAF_NumbBoxSlider2()
    : KovaCLAF_NumbBoxBase (NumbBoxLook::mod2Brackets), cornerBracketsPath (makeCornerBrackets())
{
}

void KovaMod2_CLAF_NumbBoxSlider2::drawBox (juce::Graphics& g, juce::Slider& slider, const Box& box)
{
    // One pixel is the floor. A height of 20 gives 1.8, which hovering widens to 3.24.
    const auto bracketThickness = juce::jmax (0.09f * (float) box.heightArgument, 1.0f);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (withSize (box.text, (float) box.H));
    drawBoxText (g, box.text.text, { box.W, box.H });

    g.setColour (kit::withAlpha (slider.findColour (juce::Slider::textBoxOutlineColourId), box.hovered ? 1.0f : 0.4f));
    // The brackets run along the very edge of the bounds, so only the inner half of the stroke
    // falls inside the box.
    strokePathMitered (g, stretchedCopy (cornerBracketsPath, juce::Rectangle<int> (box.W, box.H).toFloat()),
                       bracketThickness * (box.hovered ? 1.8f : 1.0f));
}

/*
 * Paints icon, text and tick buttons from colours set on the button plus a few fixed ones. JUCE's
 * TextButton calls drawButtonBackground and then drawButtonText, so the first pass fills the area
 * and the second puts the icon or caption on top. The power, icon and record looks finish in the
 * first pass and leave the second empty, which keeps their caption off the screen. The menu look
 * hands its rectangles from the first pass to the second through members. The tick look draws a
 * toggle button, with box and caption in one call.
 */
#include "KovaCLAF_EditorButtons.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitIcons.h"

#include <optional>

namespace
{
    juce::Colour textColour (const juce::Button& b, bool useOn)
    {
        return b.findColour (useOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    // These three differ in what selects the "on" text colour: the button held down, its toggle
    // state, or the mouse over it.
    juce::Colour byDown (const juce::Button& b) { return textColour (b, b.getState() == juce::Button::buttonDown); }
    juce::Colour byToggle (const juce::Button& b) { return textColour (b, b.getToggleState()); }
    juce::Colour byHover (const juce::Button& b) { return textColour (b, kit::isHovered (b, false)); }

    void fillButtonColour (juce::Graphics& g, const juce::Button& b)
    {
        g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    }

    /** (x, y, w, h) with width and height clamped at 0. */
    juce::Rectangle<float> box (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
    }

    /** The rectangle inset by i on every side. */
    juce::Rectangle<float> insetOf (const juce::Button& b, float i)
    {
        // A button smaller than twice the inset gives an empty rectangle instead of a negative
        // one.
        return box (i, i, (float) b.getWidth() - 2.0f * i, (float) b.getHeight() - 2.0f * i);
    }

    struct PresetIcon
    {
        KitIconId icon;
        // Space above and below the icon as a fraction of the button height.
        float margin;
    };

    // The button text serves as the key here and is not shown when it matches. The comparison is
    // exact and case-sensitive, so a renamed button falls back to showing its text.
    std::optional<PresetIcon> presetIconFor (const juce::String& text)
    {
        if (text == "Undo") return PresetIcon { KitIconId::undo, 0.15f };
        if (text == "Redo") return PresetIcon { KitIconId::redo, 0.15f };
        if (text == "Menu") return PresetIcon { KitIconId::menuBars, 0.25f };
        if (text == "Bottom") return PresetIcon { KitIconId::bottomPanel, 0.2f };
        if (text == "<") return PresetIcon { KitIconId::chevronLeft, 0.25f };
        if (text == ">") return PresetIcon { KitIconId::chevronRight, 0.25f };
        return std::nullopt;
    }

    KitIconId svgIconFor (int index)
    {
        switch (index)
        {
            case 1: return KitIconId::camera;
            case 2: return KitIconId::stopwatch;
            case 3: return KitIconId::keyboard;
            // Takes index 0, any number outside 1 to 3, and property text that is no number, since
            // that reads as 0.
            default: return KitIconId::pulse;
        }
    }

    const juce::Colour presetFill { 0xff4a4b4c }, presetFillHighlighted { 0xff333334 }, presetFillOn { 0xffe4dd43 },
        presetStroke { 0xff2c2c2d }, presetIconOn { 0xff202021 }, headerHoverFrame { 0xffaaaaaa };
}

//==============================================================================
void KovaCLAF_PresetButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // Remains visible only in the corners outside the rounded plate, so it should match what lies
    // behind the button.
    fillButtonColour (g, b);

    juce::Path plate;
    plate.addRoundedRectangle (kit::boundsOf (b), 3.0f);
    // The toggle state wins over hovering, so a lit button does not change its fill under the
    // mouse.
    g.setColour (b.getToggleState() ? presetFillOn : (highlighted ? presetFillHighlighted : presetFill));
    g.fillPath (plate);
    g.setColour (presetStroke);
    g.strokePath (plate, juce::PathStrokeType (1.2f));
}

void KovaCLAF_PresetButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto h = (float) b.getHeight();
    g.setColour (byDown (b));
    g.setFont (kit::faceAtPointHeight ("Medium", 0.75f * h));

    const auto icon = presetIconFor (b.getButtonText());

    if (! icon)
    {
        g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
        return;
    }

    // Cut to whole pixels: "Undo" at a height of 30 gives 4.5 and so 4, which leaves a box 22
    // high.
    const auto m = (float) (int) (icon->margin * h);

    // Replaces the colour chosen by byDown, for icons only; a caption has already returned above
    // and keeps its colour.
    if (b.getToggleState())
        g.setColour (presetIconOn);

    kit::fillFitted (g, KitIcons::load (icon->icon), box (0.0f, m, (float) b.getWidth(), h - 2.0f * m));
}

//==============================================================================
void KovaCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // Both rectangles are kept in the look for drawButtonText, which must therefore run right
    // after this call for the same button. At a height of 50 the inset is 4, leaving an iconArea
    // 42 high; the text pass takes off a further 0.06 of that, about 2.5, on each side.
    buttonBounds = kit::boundsOf (b);
    iconArea = kit::reducedBy (buttonBounds, juce::jmax (1.0f, 0.08f * (float) b.getHeight()));
    fillButtonColour (g, b);

    if (highlighted)
    {
        g.setColour (headerHoverFrame);
        g.drawRect (buttonBounds, 1.0f);
    }
}

void KovaCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (byDown (b));
    kit::fillFitted (g, KitIcons::load (KitIconId::menuBars), kit::reducedBy (iconArea, 0.06f * iconArea.getHeight()));
}

//==============================================================================
void KovaCLAF_UpDownButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    fillButtonColour (g, b);
}

void KovaCLAF_UpDownButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The hover state shows in the icon's colour, as the background pass ignores the highlighted
    // flag.
    g.setColour (byHover (b));
    kit::fillFitted (g, KitIcons::load (KitIconId::move), insetOf (b, 1.0f));
}

//==============================================================================
void KovaCLAF_PowerButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    fillButtonColour (g, b);

    // The inset is at least 1 pixel and the icon gets one more: 2 in all at a height of 20, 2.5 at
    // a height of 50.
    const auto inner = insetOf (b, juce::jmax (1.0f, 0.03f * (float) b.getHeight()));
    g.setColour (byToggle (b));
    kit::fillFitted (g, KitIcons::load (KitIconId::power), kit::reducedBy (inner, 1.0f));

    if (highlighted)
    {
        g.setColour (headerHoverFrame);
        g.drawRect (kit::boundsOf (b), 1.0f);
    }
}

void KovaCLAF_PowerButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_ShowHideArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    fillButtonColour (g, b);
}

void KovaCLAF_ShowHideArrowButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (byHover (b));
    // The triangle points down while the button is toggled on and right while it is off.
    const auto icon = b.getToggleState() ? KitIconId::triangleDown : KitIconId::triangleRight;
    kit::fillFitted (g, KitIcons::load (icon), insetOf (b, 1.0f));
}

//==============================================================================
void KovaCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    auto colour = b.findColour (down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // JUCE also reports a pressed button as highlighted, so a press shows the "on" colour
    // darkened.
    g.fillAll (highlighted ? colour.darker (0.3f) : colour);
}

void KovaCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The margin is in whole pixels and the font follows the reduced area: a height of 30 gives a
    // margin of 3, an area 24 high and a point height of 16.8.
    const auto m = (int) (0.1f * (float) b.getHeight());
    const juce::Rectangle<int> area (m, m, juce::jmax (b.getWidth() - 2 * m, 0), juce::jmax (b.getHeight() - 2 * m, 0));
    g.setColour (byDown (b));
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.7f * (float) area.getHeight()));
    g.drawFittedText (b.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KovaCLAF_SvgIconButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    fillButtonColour (g, b);
    const auto inner = insetOf (b, juce::jmax (1.0f, 0.07f * (float) b.getHeight()));
    const auto& props = b.getProperties();

    // A button without the property gets no icon at all, whereas an unknown index still gets the
    // default one.
    if (props.contains ("iconindex"))
    {
        g.setColour (byToggle (b));
        kit::fillFitted (g, KitIcons::load (svgIconFor (props["iconindex"].toString().getIntValue())), inner);
    }

    if (highlighted)
    {
        g.setColour (juce::Colour (0xffdddddd));
        g.drawRect (inner, 1.0f);
    }
}

void KovaCLAF_SvgIconButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_RecButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    fillButtonColour (g, b);

    const auto r = insetOf (b, 1.0f);
    // The dot is sized by height alone: a button 22 high has a frame 20 high and a dot of 12.8. It
    // is filled while toggled on and a thin ring while off.
    const auto diameter = 0.64f * r.getHeight();
    const auto dot = juce::Rectangle<float> (diameter, diameter).withCentre (r.getCentre());
    g.setColour (byToggle (b));

    if (b.getToggleState())
        g.fillEllipse (dot);
    else
        g.drawEllipse (dot, 1.0f);

    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    // Drawn over the thin frame on the same line, so the frame grows thicker without moving.
    if (highlighted)
        g.drawRoundedRectangle (r, 3.0f, 2.0f);
}

void KovaCLAF_RecButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_TickButton::changeToggleButtonWidthToFitText (juce::ToggleButton& b)
{
    // The height stays and only the width changes. At a height of 10 the font is 9 and the tick
    // 9.9, rounded to 10, so the width becomes that of the text plus 24.
    const auto h = b.getHeight();
    const auto fontSize = juce::jmin (15.0f, 0.9f * (float) h);
    const auto tickWidth = 1.1f * fontSize;
    const juce::Font font (fontSize);
    b.setSize (font.getStringWidth (b.getButtonText()) + juce::roundToInt (tickWidth) + 14, h);
}

void KovaCLAF_TickButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool highlighted, bool down)
{
    const auto w = b.getWidth();
    const auto h = (float) b.getHeight();
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    // The box takes 0.88 of the height. At 25 it is 22 wide, starts at x 4 and y 1.5, and the text
    // begins at 32, which leaves a gap of 6.
    const auto tick = 0.8f * h * 1.1f;
    drawTickBox (g, b, 4.0f, (h - tick) / 2.0f, tick, tick, b.getToggleState(), b.isEnabled(), highlighted, down);

    g.setColour (b.findColour (juce::ToggleButton::textColourId));
    g.setFont (kit::faceAtPointHeight ("Regular", 0.55f * h));
    // Ending at 0.98 of the width keeps the caption a little away from the right edge.
    const auto textArea = juce::Rectangle<int> (0, 0, (int) (0.98f * (float) w), b.getHeight())
                              .withTrimmedLeft (juce::roundToInt (tick) + 10);
    g.drawFittedText (b.getButtonText(), textArea, juce::Justification::centredLeft, 1, 0.3f);
}

void KovaCLAF_TickButton::drawTickBox (juce::Graphics& g, juce::Component& c, float x, float y, float w, float h, bool ticked,
                                       bool, bool highlighted, bool)
{
    // The outline uses this colour whether ticked or not; the enabled and down flags have no
    // effect here, and highlighting shows as a thicker line.
    g.setColour (c.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (x, y, w, h, 2.0f, highlighted ? 2.3f : 1.0f);

    if (ticked)
    {
        g.setColour (c.findColour (juce::ToggleButton::tickColourId));
        kit::fillFitted (g, KitIcons::load (KitIconId::tick), box (x, y, w, h));
    }
}

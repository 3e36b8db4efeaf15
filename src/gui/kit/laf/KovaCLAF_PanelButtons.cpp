/*
 * Paints small panel buttons in two passes: JUCE calls a look's background method first and its
 * text method second, so the glyph or label lands on top. The methods keep nothing between paints;
 * colours, text, toggle state and properties are read from the button each time. In some looks the
 * button text only selects an icon and is not shown as a label. Looks whose background pass
 * already draws the whole picture override the text pass with an empty body, so the inherited one
 * does not run. The helpers at the top share the hover frame, the reduced box and the label
 * fitting.
 */
#include "KovaCLAF_PanelButtons.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitIcons.h"

namespace
{
    using TB = juce::TextButton;

    using kit::colourOf;
    using kit::onOrOff;
    // The page label asks for the hover state here because it ignores the highlight flag passed to
    // it.
    bool mouseOver (const juce::Button& b) { return kit::isHovered (b, false); }

    // JUCE draws this one-pixel frame inside the rectangle it is given. Callers draw it after
    // their fill, which would otherwise cover it.
    void outlineBounds (juce::Graphics& g, const juce::Button& b, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawRect (kit::boundsOf (b), 1.0f);
    }

    /** The inner box, reduced by the "reduce" property times its height when the button has one. */
    juce::Rectangle<float> reducedInner (const juce::Button& b)
    {
        auto box = kit::innerOf (b);

        // The property is a fraction of the box height, read through its text so that a number and
        // a string both work: "0.1" on a box 20 high gives an amount of 2. Text that is not a
        // number parses as 0.
        if (b.getProperties().contains ("reduce"))
            box = kit::reducedBy (box, (float) b.getProperties()["reduce"].toString().getDoubleValue() * box.getHeight());

        return box;
    }

    // Text that is too wide is squeezed to no less than 0.3 of its width before JUCE shortens it
    // with an ellipsis. The caller sets the colour first, since only the font is set here.
    void drawWord (juce::Graphics& g, const juce::Button& b, juce::Font font, int lines)
    {
        g.setFont (font);
        g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, lines, 0.3f);
    }
}

//==============================================================================
void KovaCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaCLAF_ArrowButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The pressed state picks the colour, so the toggle state has no effect on the arrow.
    g.setColour (onOrOff (b, b.isDown()));
    // Only the exact text "<" gives the left chevron; any other text gives the right one. The
    // inset follows the height: 3 px on a button 25 high.
    kit::fillFitted (g, KitIcons::load (b.getButtonText() == "<" ? KitIconId::chevronLeftPlain : KitIconId::chevronRightPlain),
                     kit::reducedBy (kit::boundsOf (b), 0.12f * (float) b.getHeight()));
}

//==============================================================================
void KovaCLAF_RootShiftButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, b.getToggleState() ? TB::buttonOnColourId : TB::buttonColourId));

    if (highlighted)
        outlineBounds (g, b, colourOf (b, TB::buttonOnColourId));
}

void KovaCLAF_RootShiftButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (kit::selectorTextColour (b));
    // Two lines at 0.41 of the height take 0.82 of it together, for example 41 of 50 px, so both
    // fit above each other.
    drawWord (g, b, kit::faceAtHeight ("SemiBold", 0.41f * (float) b.getHeight()), 2);
}

//==============================================================================
void KovaCLAF_MidiCtrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaCLAF_MidiCtrlButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (onOrOff (b, b.getToggleState()));
    kit::fillFitted (g, KitIcons::load (KitIconId::keyboard), reducedInner (b));
}

//==============================================================================
void KovaCLAF_MidiMapButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // The square fill goes down first, so the corners outside the rounded outline show the button
    // colour.
    g.fillAll (colourOf (b, TB::buttonColourId));
    const auto on = colourOf (b, TB::buttonOnColourId);
    g.setColour (kit::withAlpha (on, 0.7f));
    g.drawRoundedRectangle (kit::boundsOf (b), 5.0f, highlighted ? 3.0f : 1.0f);

    // The pressed fill comes last and covers the inside of the outline; the text pass then draws
    // the label on top of it.
    if (b.isDown())
    {
        g.setColour (on);
        g.fillRoundedRectangle (kit::boundsOf (b), 5.0f);
    }
}

void KovaCLAF_MidiMapButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto& props = b.getProperties();
    const auto face = props.contains ("fontface") ? props["fontface"].toString() : juce::String ("Medium");
    // The size is a factor of the button height, not a point size: the default 0.75 on a button 24
    // high asks for 18.
    const auto k = props.contains ("fontsize") ? props["fontsize"].toString().getDoubleValue() : 0.75;
    g.setColour (onOrOff (b, b.isDown()));
    drawWord (g, b, kit::faceAtPointHeight (face, (float) k * (float) b.getHeight()), 1);
}

//==============================================================================
void KovaCLAF_EuclidPowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));

    if (highlighted)
        outlineBounds (g, b, colourOf (b, TB::textColourOnId));
}

void KovaCLAF_EuclidPowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (onOrOff (b, b.getToggleState()));
    kit::fillFitted (g, KitIcons::load (KitIconId::power), kit::innerOf (b));
}

//==============================================================================
void KovaCLAF_SyncButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    // The margin is 8 % of the height but at least 1 px: 25 high gives 2, 10 high gives 1 instead
    // of 0.8. Clamping the sides at 0 keeps a tiny button from producing a negative box.
    const auto i = juce::jmax (0.08f * (float) b.getHeight(), 1.0f);
    const juce::Rectangle<float> box (i, i, juce::jmax ((float) b.getWidth() - 2.0f * i, 0.0f), juce::jmax ((float) b.getHeight() - 2.0f * i, 0.0f));
    g.setColour (onOrOff (b, b.getToggleState()));
    kit::fillFitted (g, KitIcons::load (KitIconId::metronome), kit::reducedBy (box, 0.01f * box.getHeight()));

    // The icon belongs to this pass so that the hover frame can be drawn over it.
    if (highlighted)
        outlineBounds (g, b, juce::Colour (0xffaaaaaa));
}

void KovaCLAF_SyncButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_NoteEchoOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    // Snapping to whole pixels keeps the edges of the filled and the outlined state sharp and at
    // the same place when the switch toggles.
    const auto r = kit::innerOf (b).toNearestInt();
    const auto enabled = b.isEnabled();
    // The alpha byte is replaced, not scaled: a translucent on-colour still draws opaque when enabled.
    const auto alpha = enabled ? 1.0f : 0.35f;
    // A disabled switch does not react to the mouse. An amount of 0 leaves a colour unchanged in
    // darker and brighter, so one expression serves both cases.
    const auto lit = highlighted && enabled;

    if (b.getToggleState())
    {
        g.setColour (kit::withAlpha (colourOf (b, TB::textColourOnId).darker (lit ? 0.5f : 0.0f), alpha));
        g.fillRect (r);
    }
    else
    {
        g.setColour (kit::withAlpha (colourOf (b, TB::textColourOffId).brighter (lit ? 0.7f : 0.0f), alpha));
        g.drawRect (r.toFloat(), 1.0f);
    }
}

void KovaCLAF_NoteEchoOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_PageButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto base = colourOf (b, TB::buttonColourId);
    const auto on = colourOf (b, TB::buttonOnColourId);
    g.fillAll (base);
    const auto outline = kit::connectedEdgeOutline (b);

    // Without an outline there is nothing to fill or stroke, and the button stays a plain
    // rectangle in the base colour.
    if (outline.isEmpty())
        return;

    const auto enabled = b.isEnabled();
    const auto toggled = b.getToggleState();
    // JUCE's darker divides each channel by 1 plus the amount: 1.2 turns 220 into 100, while 0.38
    // only dims the on-colour of a disabled page.
    g.setColour (toggled ? on.darker (enabled ? 0.0f : 0.38f) : base.darker (1.2f));
    g.fillPath (outline);

    if (highlighted && enabled)
    {
        // Hover fills the same outline again over the first fill. An unselected page uses 0.55
        // instead of 1.2 and so looks lighter, while a selected one goes slightly darker.
        g.setColour (toggled ? on.darker (0.2f) : base.darker (0.55f));
        g.fillPath (outline);
        g.setColour (on);
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
}

void KovaCLAF_PageButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto lit = b.getToggleState() && b.isEnabled();
    // A selected but disabled page falls back to the off-colour, the same as an unselected one.
    g.setColour (lit ? colourOf (b, TB::textColourOnId) : colourOf (b, TB::textColourOffId).brighter (mouseOver (b) ? 0.3f : 0.0f));
    drawWord (g, b, kit::faceAtHeight ("SemiBold", 0.85f * (float) b.getHeight()), 1);
}

//==============================================================================
void KovaCLAF_MacroButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    const auto on = colourOf (b, TB::buttonOnColourId);

    if (b.getToggleState())
    {
        g.setColour (on);
        g.fillRoundedRectangle (kit::innerOf (b), 1.0f);
    }
    else
    {
        g.setColour (kit::withAlpha (on, 0.3f));
        g.drawRoundedRectangle (kit::innerOf (b), 1.0f, 1.0f);
    }

    // The frame follows the full button bounds, not the inner cell, so it stays distinct from the
    // cell's own outline.
    if (highlighted)
        outlineBounds (g, b, colourOf (b, TB::textColourOnId));
}

void KovaCLAF_MacroButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_ModPanelPopupButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // Returning without painting leaves whatever lies behind the button visible until the mouse is
    // over it.
    if (! highlighted)
        return;

    // The alpha 0x66 is 102 of 255, or 0.4, so the background still shows through the highlight.
    g.setColour (colourOf (b, TB::buttonOnColourId).withAlpha ((juce::uint8) 0x66));
    g.fillRoundedRectangle (kit::boundsOf (b), 4.0f);
}

void KovaCLAF_ModPanelPopupButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (onOrOff (b, b.isDown()));
    kit::fillFitted (g, KitIcons::load (KitIconId::openWindow), kit::innerOf (b));
}

//==============================================================================
void KovaCLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // Only the hover outline depends on this flag; the toggle fill and the thin outline are drawn
    // for inactive buttons too.
    const auto active = b.isEnabled() && b.getButtonText() != "----";
    const auto on = colourOf (b, TB::buttonOnColourId);
    g.fillAll (colourOf (b, TB::buttonColourId));

    juce::Path cell;
    cell.addRoundedRectangle (kit::innerOf (b), 3.0f);

    if (b.getToggleState())
    {
        g.setColour (on);
        g.fillPath (cell);
    }

    g.setColour (kit::withAlpha (on, 0.6f));
    g.strokePath (cell, juce::PathStrokeType (1.0f));

    // The thicker stroke runs along the same path at full strength and so covers the thin
    // translucent one.
    if (highlighted && active)
    {
        g.setColour (on);
        g.strokePath (cell, juce::PathStrokeType (2.0f));
    }
}

void KovaCLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    const auto text = b.getButtonText();
    const auto on = b.getToggleState();
    g.setColour (onOrOff (b, on && text != "----"));

    // The margin is cut to whole pixels: a height of 24 gives 4, not 4.8, and leaves a box 16
    // high. The lower limit of 0 guards very small buttons.
    const auto t = (int) (0.2f * (float) b.getHeight());
    const juce::Rectangle<float> box (0.0f, (float) t, (float) b.getWidth(), (float) juce::jmax (b.getHeight() - 2 * t, 0));

    // The texts must match exactly, including case. Any other text, "----" among them, draws no
    // icon, so a new option needs its own branch here.
    if (text == "Sync")
        kit::fillFitted (g, KitIcons::load (KitIconId::metronome), box);
    else if (text == "Phi")
        kit::fillFitted (g, KitIcons::load (KitIconId::slashedCircle), box);
    else if (text == "Exp")
        kit::fillFitted (g, KitIcons::load (KitIconId::timesSquared), box);
    else if (text == "Sat")
        kit::fillFitted (g, KitIcons::load (KitIconId::fuelPump), box);
    else if (text == "SC")
        kit::fillFitted (g, KitIcons::load (on ? KitIconId::plugJoined : KitIconId::plugApart),
                         kit::reducedBy (box, 0.06f * (float) b.getWidth()));
}

// JUCE components do not own their LookAndFeel, so the caller must keep the returned holder for as
// long as a button uses the look.
SpinLockedShared<KovaCLAF_LfoButton> acquireSharedLfoButtonLaf() { return {}; }

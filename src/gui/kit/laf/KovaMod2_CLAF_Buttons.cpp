/*
 * Paints the modulation editors' buttons through JUCE's two calls for a text button:
 * drawButtonBackground fills or outlines the shape, then drawButtonText puts a word or an icon on
 * it. Colours are looked up on the button at each paint. The text pass works out the press or
 * toggle state again, so a change to what fills a background needs the same change to the text
 * colour. Because buttons share one instance of a look, the looks keep nothing per button except
 * the rate switch's text areas, which its background pass has to write before its text pass reads
 * them.
 */
#include "KovaMod2_CLAF_Buttons.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitIcons.h"
#include "gui/kit/resources/KnobShapePaths.h"

#include <optional>

namespace
{
    using kit::onColour;

    // Callers decide what counts as on: the press for push buttons, the toggle state for toggles,
    // and either one for the preset button.
    juce::Colour textColour (const juce::Button& b, bool useOn)
    {
        return b.findColour (useOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    // The text passes leave their own down argument unused and ask the button through this
    // instead.
    bool stateIsDown (const juce::Button& b) { return b.getState() == juce::Button::buttonDown; }

    // Negative sizes become zero, since margins taken off a tiny button can exceed its size.
    juce::Rectangle<float> box (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
    }

    /** The text rectangle of the preset-bar buttons. */
    juce::Rectangle<int> presetTextArea (const juce::Button& b)
    {
        // A 60 x 20 button gives 56 x 18 at (2, 1); the clamps keep buttons smaller than the
        // margins from going negative.
        return { 2, 1, juce::jmax (b.getWidth() - 4, 0), juce::jmax (b.getHeight() - 2, 0) };
    }

    /** "<" and ">" draw thin chevrons with the vertical margin factor given; other texts nothing. */
    bool drawPresetArrow (juce::Graphics& g, const juce::TextButton& b, float marginFactor)
    {
        const auto& text = b.getButtonText();

        // False tells the caller to go on and draw the text as a word.
        if (text != "<" && text != ">")
            return false;

        const auto r = presetTextArea (b);
        // Cut to whole pixels. A button 20 high has an area 18 high, so factor 0.25 gives a margin
        // of 4 and an icon box 10 high at y 5, while 0.15 gives 2 and a box 14 high at y 3.
        const auto m = (float) (int) (marginFactor * (float) r.getHeight());
        const auto icon = text == "<" ? KitIconId::chevronLeftThin : KitIconId::chevronRightThin;
        kit::fillFitted (g, KitIcons::load (icon), box (2.0f, m + 1.0f, (float) r.getWidth(), (float) r.getHeight() - 2.0f * m));
        return true;
    }

    // Captions are matched exactly, so renaming a button can turn its icon into a word. An empty
    // result makes the caller draw the caption.
    std::optional<KitIconId> flatIconFor (const juce::String& text)
    {
        if (text == "Sync") return KitIconId::metronome;
        if (text == "Phi") return KitIconId::slashedCircle;
        if (text == "Exp") return KitIconId::timesSquared;
        if (text == "Sat") return KitIconId::fuelPump;
        return std::nullopt;
    }

    /** The step outline mapped exactly onto the button, as a fresh copy. */
    juce::Path stepShapeFor (const juce::Path& stepShape, const juce::Button& b)
    {
        return kit::fittedCopy (stepShape, kit::boundsOf (b), false);
    }
}

// The cut takes 40 off the bottom edge and 20 off the right edge, a fifth of each side; stretched
// onto a 50 x 25 button it measures 10 by 5.
juce::Path makeStepTogglePath()
{
    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.0f, 100.0f);
    p.lineTo (160.0f, 100.0f);
    p.lineTo (200.0f, 80.0f);
    p.lineTo (200.0f, 0.0f);
    p.lineTo (0.0f, 0.0f);
    p.closeSubPath();
    return p;
}

//==============================================================================
void KovaMod2_CLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    const auto outline = kit::connectedEdgeOutline (b);
    const auto on = onColour (b);

    // The text pass repeats this test to choose the on text colour, so the two have to change
    // together.
    if (down || b.getToggleState())
    {
        g.setColour (on);
        g.fillPath (outline);
    }
    else
    {
        g.setColour (kit::withAlphaByte (on, 179));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }

    // Painted last, as a veil over the fill or the stroke. It has the fill's own hue, so hover
    // shows mainly on an unlit button.
    if (highlighted)
    {
        g.setColour (kit::withAlphaByte (on, 76));
        g.fillPath (outline);
    }
}

void KovaMod2_CLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (textColour (b, stateIsDown (b) || b.getToggleState()));

    if (drawPresetArrow (g, b, 0.25f))
        return;

    const auto r = presetTextArea (b);
    // A button 20 high gives 0.7 * 18 = 12.6 points. A long preset name is squeezed to as little
    // as 0.3 of its width to stay on one line.
    g.setFont (kit::faceAtPointHeight ("SemiBold", 0.7f * (float) r.getHeight()));
    g.drawFittedText (b.getButtonText(), r, juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KovaMod2_CLAF_FlatPushButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    // Only a press fills this button; neither pass looks at the toggle state.
    if (down)
        g.fillAll (onColour (b));

    g.setColour (kit::withAlpha (onColour (b), highlighted ? 1.0f : 0.35f));
    g.drawRect (kit::boundsOf (b), 1.0f);
}

void KovaMod2_CLAF_FlatPushButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (textColour (b, stateIsDown (b)));

    if (drawPresetArrow (g, b, 0.15f))
        return;

    const auto r = presetTextArea (b);
    const auto factor = b.getButtonText() == "Preset" ? 0.7f : 0.85f;
    g.setFont (kit::faceAtPointHeight ("Bold", factor * (float) r.getHeight()));
    g.drawFittedText (b.getButtonText(), r, juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KovaMod2_CLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    const auto background = b.findColour (juce::TextButton::buttonColourId);
    g.fillAll (background);

    // While off, c starts as the background colour, so the shape merges with the fill above until
    // focus or a press alters it. While on, the halved alpha of a disabled button lets that
    // background show through.
    auto c = (b.getToggleState() ? onColour (b) : background)
                 .withMultipliedSaturation (b.hasKeyboardFocus (true) ? 1.3f : 1.0f)
                 .withMultipliedAlpha (b.isEnabled() ? 1.0f : 0.5f);

    // contrasting moves the colour towards black or white, whichever stands out, so a press is
    // visible in both toggle states.
    if (down)
        c = c.contrasting (0.2f);

    const auto outline = kit::connectedEdgeOutline (b);
    g.setColour (c);
    g.fillPath (outline);

    if (highlighted)
    {
        g.setColour (kit::withAlphaByte (onColour (b), 179));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
}

void KovaMod2_CLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // Hover brightens the text only while the toggle is off; while on, the outline from the
    // background pass is the only hover sign.
    if (b.getToggleState())
        g.setColour (textColour (b, true));
    else
        g.setColour (kit::isHovered (b, false) ? textColour (b, false).brighter (0.7f) : textColour (b, false));

    const auto w = (float) b.getWidth();
    const auto h = (float) b.getHeight();

    if (const auto icon = flatIconFor (b.getButtonText()))
    {
        // A button 24 high gets a margin of 2 above and below, which leaves 20 for the icon across
        // the full width.
        const auto m = (float) (int) (0.1f * h);
        kit::fillFitted (g, KitIcons::load (*icon), box (0.0f, m, w, h - 2.0f * m));
        return;
    }

    g.setFont (kit::faceAtHeight ("Bold", 0.6f * h));
    g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}

//==============================================================================
void KovaMod2_CLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaMod2_CLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The icon's colour follows the toggle state alone; a press does not change it.
    g.setColour (textColour (b, b.getToggleState()));
    kit::fillFitted (g, KitIcons::load (KitIconId::power), kit::boundsOf (b));
}

//==============================================================================
void KovaMod2_CLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaMod2_CLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = (float) b.getWidth();
    const auto h = (float) b.getHeight();
    g.setColour (textColour (b, stateIsDown (b)));
    // A tenth stays free on every side: a 60 x 20 button gives a 48 x 16 box at (6, 2).
    kit::fillStretched (g, KitIcons::load (KitIconId::menuBarsBold), box (0.1f * w, 0.1f * h, 0.8f * w, 0.8f * h));
}

//==============================================================================
void KovaMod2_CLAF_StepRateModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto half = (float) b.getWidth() / 2.0f;
    // The missing pixel leaves room for the stroke. At 60 x 20 the first segment spans 0.5 to 29.5
    // and the second 30 to 59.
    const auto s = half - 1.0f;
    const auto t = (float) b.getHeight() - 1.0f;

    // Too small to draw: leave the text pass nothing to draw into either.
    segmentTextAreas = {};

    if (s <= 0.0f || t <= 0.0f)
        return;

    juce::Path segments[2];
    // The flags stand for top left, top right, bottom left and bottom right, so only the outer
    // ends are rounded and the segments meet with straight edges.
    segments[0].addRoundedRectangle (0.5f, 0.5f, s, t, 4.0f, 4.0f, true, false, true, false);
    segments[1].addRoundedRectangle (half, 0.5f, s, t, 4.0f, 4.0f, false, true, false, true);

    for (int i = 0; i < 2; ++i)
    {
        // Moving the area down a pixel and shortening it by one lowers the top but leaves the
        // bottom in place.
        const auto area = segments[i].getBounds().toNearestInt().translated (0, 1);
        segmentTextAreas[(size_t) i] = area.withHeight (juce::jmax (area.getHeight() - 1, 0));
    }

    const auto lit = b.getToggleState() ? 1 : 0;
    const auto on = onColour (b);
    g.setColour (on);
    g.fillPath (segments[lit]);
    // At rest the unlit segment is outlined in the button colour; hover switches the outline to
    // the on colour.
    g.setColour (kit::isHovered (b, false) ? on : b.findColour (juce::TextButton::buttonColourId));
    g.strokePath (segments[1 - lit], juce::PathStrokeType (1.0f));
}

void KovaMod2_CLAF_StepRateModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // Both areas have the same height, so the first sets the font for both: 18 gives 15.3, cut to
    // 15.
    g.setFont (kit::faceAtPointHeight ("Bold", (float) (int) (0.85f * (float) segmentTextAreas[0].getHeight())));
    const bool on = b.getToggleState();
    // "1" sits on the segment that is lit while the toggle is off, hence the inverted state here
    // and the plain one for "2".
    g.setColour (textColour (b, ! on));
    g.drawFittedText ("1", segmentTextAreas[0], juce::Justification::centred, 1, 0.3f);
    g.setColour (textColour (b, on));
    g.drawFittedText ("2", segmentTextAreas[1], juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KovaMod2_CLAF_StepOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    const auto shape = stepShapeFor (stepShape, b);
    const bool on = b.getToggleState();
    g.setColour (kit::withAlpha (onColour (b), on ? 1.0f : 0.9f));

    if (on)
        g.fillPath (shape);
    else
        g.strokePath (shape, juce::PathStrokeType (1.0f));

    if (highlighted)
    {
        g.setColour (kit::withAlphaByte (onColour (b), 204));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }
}

// Left empty so that the button's caption is not drawn over the outline.
void KovaMod2_CLAF_StepOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaMod2_CLAF_StepLockButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    const bool on = b.getToggleState();
    const auto shape = stepShapeFor (stepShape, b);
    g.setColour (kit::withAlpha (onColour (b), on ? 1.0f : 0.5f));

    if (on)
        g.fillPath (shape);
    else
        g.strokePath (shape, juce::PathStrokeType (1.0f));

    // The padlock comes after the shape so that the fill cannot cover it, and its colour changes
    // with the toggle to stand out from that fill.
    g.setColour (textColour (b, on));
    kit::fillFitted (g, KitIcons::load (on ? KitIconId::lockClosed : KitIconId::lockOpen), kit::boundsOf (b));

    if (highlighted)
    {
        // The hover frame follows the button's bounds, not the cut corner.
        g.setColour (kit::withAlphaByte (onColour (b), 204));
        g.drawRoundedRectangle (kit::boundsOf (b), 3.0f, 1.0f);
    }
}

// Nothing is left to draw, as the padlock belongs to the background pass.
void KovaMod2_CLAF_StepLockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
SpinLockedShared<KovaMod2_CLAF_StepRateModeButton> acquireSharedStepRateModeButtonLaf() { return {}; }
// JUCE components do not own their look, so the holder has to outlive the use of the look by any
// button it is set on.
SpinLockedShared<KovaMod2_CLAF_StepOnOffButton> acquireSharedStepOnOffButtonLaf() { return {}; }
SpinLockedShared<KovaMod2_CLAF_StepLockButton> acquireSharedStepLockButtonLaf() { return {}; }
SpinLockedShared<KovaMod2_CLAF_FlatButton> acquireSharedMod2FlatButtonLaf() { return {}; }

/*
 * Paints the looks of the sequencer panels' text buttons. In most of them the button's text is a
 * key that picks a glyph and is not itself shown, so changing a text changes the picture. JUCE
 * calls the background method first and the text method second; two looks draw their glyph already
 * in the background and leave the text method empty. Everything is read from the button at paint
 * time, so one instance can serve many buttons. The functions at the end hand out such shared
 * instances.
 */
#include "KovaCLAF_SequencerButtons.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitIcons.h"
#include "gui/kit/resources/KnobShapePaths.h"

namespace
{
    using TB = juce::TextButton;

    using kit::colourOf;
    using kit::onOrOff;

    /** textColourOnId when on, else textColourOffId brightened while the mouse is over it. */
    juce::Colour stepTextColour (const juce::Button& b) { return kit::selectorTextColour (b); }

    /** The step buttons' text area: (int) (0.15 w) in from each side, full height. */
    juce::Rectangle<int> stepTextArea (const juce::Button& b)
    {
        // Cutting to whole pixels rounds the inset down: width 50 gives x0 = 7 and an area 36
        // wide.
        const auto x0 = (int) (0.15f * (float) b.getWidth());
        return { x0, 0, juce::jmax (b.getWidth() - 2 * x0, 0), b.getHeight() };
    }


    /** The inset box of the random panels' buttons: i = max (0.08 h, 1), reduced by 0.05 of its height. */
    juce::Rectangle<float> randomPanelBox (const juce::Button& b)
    {
        // The lower limit of 1 takes over below a height of 12.5. At height 20, i is 1.6, the box
        // is 16.8 high and the further reduction is 0.84.
        const auto i = juce::jmax (0.08f * (float) b.getHeight(), 1.0f);
        const auto box = juce::Rectangle<float> (i, i, juce::jmax ((float) b.getWidth() - 2.0f * i, 0.0f),
                                                 juce::jmax ((float) b.getHeight() - 2.0f * i, 0.0f));
        return kit::reducedBy (box, 0.05f * box.getHeight());
    }

    /** The joined cell of the Dark step buttons and the Step16 step actions. */
    void drawStepCellBackground (juce::Graphics& g, juce::Button& b, bool highlighted)
    {
        const auto base = colourOf (b, TB::buttonColourId);
        g.fillAll (base);
        const auto outline = kit::connectedEdgeOutline (b);

        if (outline.isEmpty())
            return;

        // The fill goes first and the border second, so the thin dark line between joined cells
        // stays visible on a lit cell too.
        g.setColour (b.getToggleState() ? colourOf (b, TB::buttonOnColourId).brighter (0.1f) : base.darker (0.1f));
        g.fillPath (outline);
        g.setColour (base.darker (0.8f));
        g.strokePath (outline, juce::PathStrokeType (0.7f));

        // A disabled cell gets no ring even when the caller passes highlighted as true.
        if (highlighted && b.isEnabled())
        {
            // Scaling about the outline's own centre keeps the ring inside the cell; a cell 40
            // wide gets a ring 1 in from each side.
            const auto centre = outline.getBounds().getCentre();
            auto ring = outline;
            ring.applyTransform (juce::AffineTransform::scale (0.95f, 0.95f, centre.x, centre.y));
            g.setColour (colourOf (b, TB::buttonOnColourId).brighter (0.5f));
            g.strokePath (ring, juce::PathStrokeType (1.0f));
        }
    }

    // The frame has a fixed grey that does not follow the button's colour ids. Callers draw it
    // after their glyph, so it lies on top.
    void outlineBoundsIfHighlighted (juce::Graphics& g, const juce::Button& b, bool highlighted)
    {
        if (highlighted)
        {
            g.setColour (juce::Colour (0xffaaaaaa));
            g.drawRect (kit::boundsOf (b), 1.0f);
        }
    }
}

//==============================================================================
void KovaCLAF_StepButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto base = colourOf (b, TB::buttonColourId);
    g.fillAll (base);

    const auto h = (float) b.getHeight();
    // Both insets are fractions of the height, so the side margins stay the same however wide the
    // cell is. For 40 x 20 the box starts at (2.4, 0.6) and measures 35.2 x 18.8.
    const juce::Rectangle<float> box (0.12f * h, 0.03f * h, juce::jmax ((float) b.getWidth() - 0.24f * h, 0.0f),
                                      juce::jmax (h - 0.06f * h, 0.0f));
    // A darkening of 0 leaves the colour as it is, so only a highlighted cell changes here.
    const auto on = colourOf (b, TB::buttonOnColourId).darker (highlighted ? 0.29f : 0.0f);
    const auto outline = base.darker (0.8f);

    // The lock has no cell of its own: when off and not highlighted, only the base fill shows.
    // When on, its fill is painted over the smaller highlight patch, and the highlight then shows
    // as the darker on colour.
    if (b.getButtonText() == "Lock")
    {
        if (highlighted)
        {
            g.setColour (kit::withAlpha (outline, 0.4f));
            g.fillRoundedRectangle (kit::reducedBy (box, 1.0f), 4.0f);
        }

        if (b.getToggleState())
        {
            g.setColour (on);
            g.fillRoundedRectangle (box, 4.0f);
        }

        return;
    }

    g.setColour (b.getToggleState() ? on : base.darker (highlighted ? 0.25f : 0.15f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    if (highlighted)
    {
        // Starts from the undarkened on colour, so the ring stands out from the fill, which the
        // highlight has darkened.
        g.setColour (colourOf (b, TB::buttonOnColourId).brighter (0.15f));
        g.drawRoundedRectangle (kit::reducedBy (box, 1.0f), 4.0f, 1.0f);
    }
}

void KovaCLAF_StepButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto text = b.getButtonText();
    const auto r = stepTextArea (b);
    const auto w = (float) r.getWidth(), h = (float) b.getHeight();
    // The lock takes smaller margins than the other glyphs, which leaves its padlock more room.
    const auto glyphBox = text == "Lock" ? kit::reducedBy (r.toFloat(), 0.1f * w, 0.1f * h)
                                         : kit::reducedBy (r.toFloat(), 0.2f * w, 0.15f * h);
    g.setColour (stepTextColour (b));

    // The texts are compared with case, and there is no final else: a text outside these five
    // paints nothing over the cell.
    if (text == "OnOff")
        kit::fillFitted (g, KitIcons::load (KitIconId::power), glyphBox);
    else if (text == "Acc")
        kit::fillFitted (g, KitIcons::load (KitIconId::exclamation), glyphBox);
    else if (text == "Slide")
        g.fillPath (kit::fittedCopy (KitIcons::load (KitIconId::curvedArrow), glyphBox, true),
                    juce::AffineTransform::rotation (2.3561945f, glyphBox.getCentreX(), glyphBox.getCentreY()));
    else if (text == "Skip")
    {
        g.setFont (kit::faceAtHeight ("SemiBold", 0.9f * h));
        // One line, squeezed to no less than 0.3 of its normal width before it is shortened.
        g.drawFittedText ("Skip", r, juce::Justification::centred, 1, 0.3f);
    }
    else if (text == "Lock")
        kit::fillFitted (g, KitIcons::load (b.getToggleState() ? KitIconId::padlockClosed : KitIconId::padlockOpen), glyphBox);
}

//==============================================================================
void KovaCLAF_StepButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    drawStepCellBackground (g, b, highlighted);
}

void KovaCLAF_StepButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (stepTextColour (b));
    g.setFont (kit::faceAtHeight ("SemiBold", 0.8f * (float) b.getHeight()));
    g.drawFittedText (b.getButtonText(), stepTextArea (b), juce::Justification::centred, 1, 0.5f);
}

//==============================================================================
void KovaCLAF_Step16StepActButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted,
                                                         bool)
{
    drawStepCellBackground (g, b, highlighted);
}

void KovaCLAF_Step16StepActButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto text = b.getButtonText();
    const auto r = stepTextArea (b).toFloat();
    const auto w = r.getWidth(), h = (float) b.getHeight();
    // The default glyph box. "M<" and "R<" work from r instead, with smaller margins, so they fill
    // more of the cell.
    const auto inner = kit::reducedBy (r, 0.21f * w, 0.21f * h);
    g.setColour (stepTextColour (b));

    // The two chevrons mirror each other: each is 0.9 of the inner width, "x1" held to the right
    // edge and "<" to the left. With inner from 10 to 30, "x1" spans 12 to 30 and "<" spans 10 to
    // 28.
    if (text == "x1")
        kit::fillStretched (g, KitIcons::load (KitIconId::chevronRightPlain),
                            inner.withX (inner.getX() + 0.1f * inner.getWidth()).withWidth (0.9f * inner.getWidth()));
    else if (text == "<")
        kit::fillStretched (g, KitIcons::load (KitIconId::chevronLeftPlain), inner.withWidth (0.9f * inner.getWidth()));
    else if (text == "S<")
        kit::fillStretched (g, KitIcons::load (KitIconId::skip), inner);
    else if (text == "M<")
        kit::fillStretched (g, KitIcons::load (KitIconId::mute), { r.getX() + 0.05f * w, 0.15f * h, 0.9f * w, 0.7f * h });
    else if (text == "R<")
        kit::fillFitted (g, KitIcons::load (KitIconId::circularArrow), kit::reducedBy (r, 0.1f * w, 0.1f * h));
    else
    {
        // Texts outside the five keys are shown as words, so a new choice is readable before it
        // has a glyph.
        g.setFont (kit::faceAtHeight ("SemiBold", 0.8f * h));
        g.drawFittedText (text, r.toNearestInt(), juce::Justification::centred, 1, 0.5f);
    }
}

//==============================================================================
void KovaCLAF_MulDivButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaCLAF_MulDivButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto h = b.getHeight();
    // Both halves get the same whole width. For width 41, m is 20: "DIV" takes 0 to 20, "MUL" 20
    // to 40, and the last column stays free.
    const auto m = juce::jmax ((int) (0.5f * (float) b.getWidth()), 0);
    const auto mul = b.getToggleState();
    g.setFont (kit::faceAtHeight ("Bold", 0.85f * (float) h));
    // The two words get opposite states, so exactly one is drawn as on: "DIV" while the toggle is
    // off, "MUL" while it is on.
    g.setColour (onOrOff (b, ! mul));
    g.drawFittedText ("DIV", 0, 0, m, h, juce::Justification::centred, 1, 0.5f);
    g.setColour (onOrOff (b, mul));
    g.drawFittedText ("MUL", m, 0, m, h, juce::Justification::centred, 1, 0.5f);
}

//==============================================================================
void KovaCLAF_StepActButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaCLAF_StepActButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto on = b.getToggleState();
    // The power glyph stays the same in both states and shows them by colour alone, while the
    // plugs change shape as well. The key is lower case here, unlike the "OnOff" of
    // KovaCLAF_StepButton, and the comparison respects case.
    const auto icon = b.getButtonText() == "onoff" ? KitIconId::power : (on ? KitIconId::plugJoined : KitIconId::plugApart);
    g.setColour (onOrOff (b, on));
    kit::fillFitted (g, KitIcons::load (icon), kit::innerOf (b));
}

//==============================================================================
void KovaCLAF_CloseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Ignores the highlight flag; hovering shows in the colour of the cross instead.
    g.fillAll (colourOf (b, TB::buttonColourId));
}

void KovaCLAF_CloseButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // Follows the mouse press and not the toggle state, so the on colour lasts only while the
    // button is held down.
    g.setColour (onOrOff (b, b.isDown()).darker (kit::isHovered (b, false) ? 0.2f : 0.0f));
    kit::fillFitted (g, KitIcons::load (KitIconId::circledCross), kit::innerOf (b));
}

//==============================================================================
void KovaCLAF_LockButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    kit::drawPlainButtonBackground (g, b, highlighted);
}

void KovaCLAF_LockButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    auto box = kit::innerOf (b);

    // "reduce" is a fraction of the box height, not a pixel count: 0.1 on a box 16 high gives 1.6.
    // It may be stored as a number or as numeric text; without it the box stays as it is.
    if (b.getProperties().contains ("reduce"))
        box = kit::reducedBy (box, (float) b.getProperties()["reduce"].toString().getDoubleValue() * box.getHeight());

    // One value picks both the colour and the padlock, so the two cannot disagree.
    const auto on = b.getToggleState();
    g.setColour (onOrOff (b, on));
    kit::fillFitted (g, KitIcons::load (on ? KitIconId::padlockClosed : KitIconId::padlockOpen), box);
}

//==============================================================================
void KovaCLAF_FxArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    const auto box = randomPanelBox (b);
    // Lit only while pressed; these buttons do not show a toggle state.
    g.setColour (onOrOff (b, b.isDown()));
    kit::fillFitted (g, KitIcons::load (b.getButtonText() == "<" ? KitIconId::chevronLeft : KitIconId::chevronRight),
                     kit::reducedBy (box, 0.0f, 0.15f * box.getHeight()));
    outlineBoundsIfHighlighted (g, b, highlighted);
}

// Left empty because the glyph is already drawn in the background; the override keeps the
// inherited text drawing from running over it.
void KovaCLAF_FxArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_RcButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    g.setColour (onOrOff (b, b.isDown()));
    // Rounding the box to whole pixels and back places its edges on pixel boundaries before the
    // glyph is fitted.
    kit::fillFitted (g, KitIcons::load (b.getButtonText() == "R" ? KitIconId::die : KitIconId::eraser),
                     randomPanelBox (b).toNearestInt().toFloat());
    outlineBoundsIfHighlighted (g, b, highlighted);
}

// Empty for the same reason as in KovaCLAF_FxArrowButton: "R" is a key for the die and is not
// meant to be read.
void KovaCLAF_RcButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
void KovaCLAF_PitchRelativeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (colourOf (b, TB::buttonColourId));
    const auto box = kit::reducedBy (kit::boundsOf (b), 0.03f * (float) b.getHeight());
    const auto on = colourOf (b, TB::buttonOnColourId);
    // On and off share one colour; off uses it at 0.3 alpha over the base fill, so the base colour
    // shows through.
    g.setColour (b.getToggleState() ? on : kit::withAlpha (on, 0.3f));
    g.fillRoundedRectangle (box, 2.0f);

    if (highlighted)
    {
        // Uses the on colour at its own strength, so the line stands out against the faint fill of
        // the off state.
        g.setColour (on);
        g.drawRoundedRectangle (box, 2.0f, 1.0f);
    }
}

void KovaCLAF_PitchRelativeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The button's own text is not read. Width 50 gives an inset of 2 and a text area 46 wide; the
    // word may shrink to 0.3 of its width to fit.
    const auto inset = (int) (0.05f * (float) b.getWidth());
    g.setColour (onOrOff (b, b.getToggleState()));
    g.setFont (kit::faceAtHeight ("SemiBold", 0.72f * (float) b.getHeight()));
    g.drawFittedText ("Relative", inset, 0, juce::jmax (b.getWidth() - 2 * inset, 0), b.getHeight(), juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
SpinLockedShared<KovaCLAF_FxArrowButton> acquireSharedFxArrowButtonLaf() { return {}; }
// The empty braces do not mean an empty result: the default-constructed holder is itself the
// reference, so the caller must keep it while any button uses the look.
SpinLockedShared<KovaCLAF_RcButton2> acquireSharedRcButton2Laf() { return {}; }
SpinLockedShared<KovaCLAF_CloseButton> acquireSharedCloseButtonLaf() { return {}; }

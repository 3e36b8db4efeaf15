/*
 * Lays out and paints the tabs of a juce::TabbedButtonBar for all four orientations. Size and
 * placement queries answer in pixels, counting along the bar for vertical bars too. Painting a tab
 * fills it, draws its outline and then lays the text out in length and depth before a transform
 * brings it into place. The shadow strip and the line beside the front tab are painted separately.
 * Text colours come from the bar or the button, with a contrast to the tab's background as the
 * fallback.
 */
#include "KovaCLAF_TabbedComp.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"

namespace
{
    using Orientation = juce::TabbedButtonBar::Orientation;

    // The orientation belongs to the owning bar, so the button must be part of one.
    Orientation orientationOf (const juce::TabBarButton& button)
    {
        return button.getTabbedButtonBar().getOrientation();
    }

    /** The text area's length along the bar and its depth across it. */
    std::pair<float, float> lengthAndDepth (const juce::TabBarButton& button, juce::Rectangle<float> textArea)
    {
        // On a vertical bar the two sides swap: a text area 30 wide and 100 high gives length 100
        // and depth 30.
        if (button.getTabbedButtonBar().isVertical())
            return { textArea.getHeight(), textArea.getWidth() };

        return { textArea.getWidth(), textArea.getHeight() };
    }

    /** Where the text is drawn from: tabs at the right read downwards; tabs at the left are
        drawn as they are, unrotated. */
    juce::AffineTransform textTransform (Orientation orientation, juce::Rectangle<float> textArea)
    {
        switch (orientation)
        {
            case juce::TabbedButtonBar::TabsAtTop:
            case juce::TabbedButtonBar::TabsAtBottom:
                return juce::AffineTransform::translation (textArea.getX(), textArea.getY());
            case juce::TabbedButtonBar::TabsAtRight:
                // The quarter turn is clockwise about the origin, so text runs down and its lines
                // stack to the left; the move to the top right corner brings it back into the
                // area. For an area at (5, 10), 30 wide and 100 high, the text's origin lands on
                // (35, 10) and its far corner (100, 30) on (5, 110).
                return juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                    .translated (textArea.getRight(), textArea.getY());
            case juce::TabbedButtonBar::TabsAtLeft:
                break;
        }

        return {};
    }

    // Being disabled wins over the mouse: such a tab stays at 0.3 even while hovered.
    float textAlpha (const juce::TabBarButton& button, bool isMouseOver, bool isMouseDown)
    {
        if (! button.isEnabled())
            return 0.3f;

        return (isMouseOver || isMouseDown) ? 1.0f : 0.8f;
    }

    // Inside a bar the bar's front or normal text colour is used exactly as set. Hover, press and
    // the disabled state change only the fallback, taken when no parent is a bar.
    juce::Colour tabTextColour (const juce::TabBarButton& button, bool isMouseOver, bool isMouseDown)
    {
        if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
            return bar->findColour (button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId
                                                        : juce::TabbedButtonBar::tabTextColourId);

        return button.getTabBackgroundColour().contrasting().withMultipliedAlpha (textAlpha (button, isMouseOver, isMouseDown));
    }
}

//==============================================================================
int KovaCLAF_TabbedComp::getTabButtonSpaceAroundImage()
{
    return 0;
}

int KovaCLAF_TabbedComp::getTabButtonOverlap (int)
{
    return -1; // a negative overlap leaves a one-pixel gap between neighbouring tabs
}

int KovaCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // A negative depth would turn the limits below around: -10 would give a minimum of -30 and a
    // maximum of -100.
    const auto depth = juce::jmax (0, tabDepth);
    // The overlap is -1, so this term takes two pixels off the text width: 80 becomes 78.
    auto width = juce::Font (0.6f * (float) depth).getStringWidth (button.getButtonText().trim())
                 + 2 * getTabButtonOverlap (depth);

    // The extra component adds its size along the bar, which is its height on a vertical bar.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // The width stays between three and ten times the depth. At depth 30 a width of 78 is raised
    // to 90, and nothing goes above 300.
    return juce::jlimit (juce::roundToInt (3.0 * depth), 10 * depth, width);
}

juce::Rectangle<int> KovaCLAF_TabbedComp::getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                                            juce::Rectangle<int>& textArea,
                                                                            juce::Component& comp)
{
    // The removeFrom calls below both return the slice for the extra component and shrink
    // textArea, which the caller passed by reference, so the text no longer overlaps it. "Before"
    // means the left end on horizontal bars, the bottom for tabs at the left and the top for tabs
    // at the right.
    const auto before = button.getExtraComponentPlacement() == juce::TabBarButton::beforeText;

    switch (orientationOf (button))
    {
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
            return before ? textArea.removeFromLeft (comp.getWidth()) : textArea.removeFromRight (comp.getWidth());
        case juce::TabbedButtonBar::TabsAtLeft:
            return before ? textArea.removeFromBottom (comp.getHeight()) : textArea.removeFromTop (comp.getHeight());
        case juce::TabbedButtonBar::TabsAtRight:
            return before ? textArea.removeFromTop (comp.getHeight()) : textArea.removeFromBottom (comp.getHeight());
    }

    return {};
}

//==============================================================================
void KovaCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    const auto shadow = kit::withAlpha (juce::Colours::black, bar.isEnabled() ? 0.08f : 0.04f);
    // p1 is the dark end of the shadow and p2 the point where it has faded out. The first two
    // cases leave p1 at the origin, as their shadow starts at the top or left edge.
    juce::Point<float> p1, p2;
    juce::Rectangle<int> strip, line;

    switch (bar.getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtBottom:
            p2 = { 0.0f, 0.15f * (float) h };
            // The strip covers the same 15 percent as the fade: a height of 40 gives 6 pixels.
            strip = { 0, 0, w, (int) (0.15f * (float) h) };
            line = { 0, 0, w, 1 };
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            p2 = { 0.15f * (float) w, 0.0f };
            strip = { 0, 0, (int) (0.15f * (float) w), h };
            line = { 0, 0, 1, h };
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtLeft: // along the bottom edge, as for tabs at the top
            p1 = { 0.0f, (float) h };
            p2 = { 0.0f, 0.85f * (float) h };
            // The height is what remains below the cut-off top, so the strip always ends at the
            // bottom edge despite the rounding. A height of 30 starts it at 25 and makes it 5
            // high.
            strip = { 0, (int) (0.85f * (float) h), w, h - (int) (0.85f * (float) h) };
            line = { 0, h - 1, w, 1 };
            break;
    }

    g.setGradientFill (juce::ColourGradient (shadow, p1, juce::Colours::transparentBlack, p2, false));
    // The two extra pixels also cover what the cast to int cut off the strip. Past p2 the gradient
    // stays transparent, so the growth on that side does not show.
    g.fillRect (strip.expanded (2, 2));
    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // The line comes after the shadow so that the shadow does not darken it.
    g.fillRect (line);
}

void KovaCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getActiveArea();
    const auto bkg = button.getTabBackgroundColour();
    const auto orientation = orientationOf (button);

    // The selected tab takes its own background colour and darkens under the mouse; the others
    // take the button colour and brighten.
    if (button.getToggleState())
        g.setColour (isMouseOver ? bkg.darker (0.15f) : bkg);
    else
    {
        const auto fill = button.findColour (juce::TextButton::buttonColourId);
        g.setColour (isMouseOver ? fill.brighter (0.15f) : fill);
    }

    g.fillRect (area);

    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // Each call cuts its edge off r, so no corner pixel is painted twice, which would show with a
    // translucent outline. Three edges are drawn; the one facing the content stays open, such as
    // the bottom edge for tabs at the top.
    auto r = area;

    if (orientation != juce::TabbedButtonBar::TabsAtBottom)
        g.fillRect (r.removeFromTop (1));
    if (orientation != juce::TabbedButtonBar::TabsAtTop)
        g.fillRect (r.removeFromBottom (1));
    if (orientation != juce::TabbedButtonBar::TabsAtRight)
        g.fillRect (r.removeFromLeft (1));
    if (orientation != juce::TabbedButtonBar::TabsAtLeft)
        g.fillRect (r.removeFromRight (1));

    const auto textArea = button.getTextArea().toFloat();
    const auto [length, depth] = lengthAndDepth (button, textArea);
    juce::TextLayout layout;
    layoutTabText (button, length, depth, tabTextColour (button, isMouseOver, isMouseDown), layout);

    // The layout is drawn at the origin in length and depth, and the transform places it. It
    // affects whatever is drawn on g afterwards, so the text has to come last.
    g.addTransform (textTransform (orientation, textArea));
    layout.draw (g, { length, depth });
}

// The font height follows the depth, 24 for a depth of 32. A text longer than the line is wrapped
// by the layout and not squeezed.
void KovaCLAF_TabbedComp::layoutTabText (const juce::TabBarButton& button, float length, float depth, juce::Colour colour,
                                         juce::TextLayout& layout)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), kit::faceAtHeight ("Medium", 0.75f * depth), colour);
    layout.createLayout (text, length);
}

// drawTabButton does not come through here: it uses layoutTabText. A change to the text style of
// painted tabs therefore belongs there, and this method serves direct callers.
void KovaCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto textArea = button.getTextArea().toFloat();
    const auto [length, depth] = lengthAndDepth (button, textArea);

    auto font = kit::faceAtHeight ("Bold", 0.9f * textArea.getHeight());
    font.setUnderline (button.hasKeyboardFocus (false));

    // A colour counts as set when either the button or this look defines it. A front tab with no
    // front colour falls through to the normal tab text colour, and only then to the contrast
    // colour.
    const auto isSet = [&] (int id) { return button.isColourSpecified (id) || isColourSpecified (id); };
    juce::Colour colour;

    if (button.isFrontTab() && isSet (juce::TabbedButtonBar::frontTextColourId))
        colour = button.findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (isSet (juce::TabbedButtonBar::tabTextColourId))
        colour = button.findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    // The state alpha multiplies the colour's own, so a half-transparent colour on an idle tab
    // ends at 0.4.
    g.setColour (colour.withMultipliedAlpha (textAlpha (button, isMouseOver, isMouseDown)));
    g.setFont (font);
    g.addTransform (textTransform (orientationOf (button), textArea));
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth, juce::Justification::centred, 1, 0.5f);
}

/*
 * Supplies the geometry, fonts and small drawing steps that button and label looks build on. Sizes
 * are clamped where a tiny component would otherwise give a negative width or height, so callers
 * can pass rectangles straight on to the glyph functions. Colours are read from the component at
 * each call, so a changed colour or toggle state shows at the next repaint.
 */
#include "KitButtonDrawing.h"

#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KnobShapePaths.h"

juce::Rectangle<float> kit::boundsOf (const juce::Component& c)
{
    return { 0.0f, 0.0f, (float) c.getWidth(), (float) c.getHeight() };
}

juce::Rectangle<float> kit::innerOf (const juce::Component& c)
{
    return { 1.0f, 1.0f, (float) juce::jmax (c.getWidth() - 2, 0), (float) juce::jmax (c.getHeight() - 2, 0) };
}

juce::Rectangle<float> kit::reducedBy (juce::Rectangle<float> r, float a)
{
    return reducedBy (r, a, a);
}

// The corner moves by the full inset even when the size is clamped: a 10 wide rectangle at x 0,
// shrunk by 6, gets x 6 and width 0.
juce::Rectangle<float> kit::reducedBy (juce::Rectangle<float> r, float dx, float dy)
{
    return { r.getX() + dx, r.getY() + dy, juce::jmax (r.getWidth() - 2.0f * dx, 0.0f),
             juce::jmax (r.getHeight() - 2.0f * dy, 0.0f) };
}

void kit::fillFitted (juce::Graphics& g, const juce::Path& glyph, juce::Rectangle<float> box)
{
    g.fillPath (fittedCopy (glyph, box, true));
}

void kit::fillStretched (juce::Graphics& g, const juce::Path& glyph, juce::Rectangle<float> box)
{
    g.fillPath (fittedCopy (glyph, box, false));
}

juce::Font kit::faceAtHeight (const juce::String& face, float h)
{
    // The lower limit keeps the font height above zero when a component has no height yet.
    return juce::Font (face, juce::jmax (h, 0.1f), juce::Font::bold);
}

juce::Font kit::faceAtPointHeight (const juce::String& face, float h)
{
    // The 1.0 is a mere starting height, which withPointHeight replaces.
    return juce::Font (face, 1.0f, juce::Font::bold).withPointHeight (h);
}

juce::Path kit::connectedEdgeOutline (int w, int h, int flags)
{
    juce::Path outline;

    if (w - 1 <= 0 || h - 1 <= 0)
        return outline;

    const bool left = (flags & juce::Button::ConnectedOnLeft) != 0;
    const bool right = (flags & juce::Button::ConnectedOnRight) != 0;
    const bool top = (flags & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (flags & juce::Button::ConnectedOnBottom) != 0;

    // The half pixel offset centres a 1 pixel stroke on the outer pixels instead of splitting it
    // across the edge. A corner is round when neither of its two sides is joined: with left and
    // bottom joined, only the top right one is.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) (h - 1), 4.0f, 4.0f,
                                 ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return outline;
}

juce::Path kit::connectedEdgeOutline (const juce::Button& b)
{
    return connectedEdgeOutline (b.getWidth(), b.getHeight(), b.getConnectedEdgeFlags());
}

void kit::drawPlainButtonBackground (juce::Graphics& g, juce::Button& b, bool highlighted)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (boundsOf (b), 1.0f);
    }
}

juce::Colour kit::selectorTextColour (const juce::Button& b)
{
    // A lit button returns here, so hovering changes the colour of unlit buttons only.
    if (b.getToggleState())
        return b.findColour (juce::TextButton::textColourOnId);

    return b.findColour (juce::TextButton::textColourOffId).brighter (kit::isHovered (b, false) ? 0.3f : 0.0f);
}

void kit::drawButtonWord (juce::Graphics& g, const juce::Button& b, const juce::String& text, int maxLines)
{
    g.drawFittedText (text, 0, 0, b.getWidth(), b.getHeight(), juce::Justification::centred, maxLines, 0.3f);
}

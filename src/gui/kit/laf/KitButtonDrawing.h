#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the kit's button and label looks share: their rectangles, glyph fitting, fonts, the
    connected-edge outline and the plain background. [message thread] */
namespace kit
{
    /** The button's "on" colour. */
    inline juce::Colour onColour (const juce::Button& b) { return b.findColour (juce::TextButton::buttonOnColourId); }

    inline juce::Colour colourOf (const juce::Button& b, int id) { return b.findColour (id); }

    /** The button's text colour for on or off. */
    inline juce::Colour onOrOff (const juce::Button& b, bool on)
    {
        return colourOf (b, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    /** (0, 0, w, h) as floats. */
    juce::Rectangle<float> boundsOf (const juce::Component&);

    /** (1, 1, max (w - 2, 0), max (h - 2, 0)). */
    juce::Rectangle<float> innerOf (const juce::Component&);

    /** The rectangle shrunk by a on every side, its width and height clamped at 0 (the corner
        stays where Rectangle::reduced would put it). */
    juce::Rectangle<float> reducedBy (juce::Rectangle<float>, float a);

    /** Shrinks by dx at the sides and dy at top and bottom, clamping at 0. */
    juce::Rectangle<float> reducedBy (juce::Rectangle<float>, float dx, float dy);

    /** Fills the glyph scaled to fit the box, proportions kept and centred. */
    void fillFitted (juce::Graphics&, const juce::Path& glyph, juce::Rectangle<float> box);

    /** Fills the glyph with its bounds mapped exactly onto the box. */
    void fillStretched (juce::Graphics&, const juce::Path& glyph, juce::Rectangle<float> box);

    /** The font of a face word ("SemiBold", "Medium", ...) with the bold flag at height h. */
    juce::Font faceAtHeight (const juce::String& face, float h);

    /** The same face at point height h. */
    juce::Font faceAtPointHeight (const juce::String& face, float h);

    /** The rounded rectangle (0.5, 0.5, w - 1, h - 1), corner size 4, with square corners on the
        sides where the button is joined to its neighbour; an empty path when w - 1 <= 0 or
        h - 1 <= 0. */
    juce::Path connectedEdgeOutline (int w, int h, int connectedEdgeFlags);
    juce::Path connectedEdgeOutline (const juce::Button&);

    /** Fills the button with its buttonColourId and, while highlighted, outlines its bounds 1.0
        thick in buttonOnColourId. */
    void drawPlainButtonBackground (juce::Graphics&, juce::Button&, bool highlighted);

    /** The colour whose alpha byte is replaced by n. */
    inline juce::Colour withAlphaByte (juce::Colour c, juce::uint8 n) { return c.withAlpha (n); }

    /** textColourOnId when on, else textColourOffId brightened by 0.3 while the mouse is over the
        button itself. */
    juce::Colour selectorTextColour (const juce::Button&);

    /** Draws the text into (0, 0, w, h), centred, one line, minimum horizontal scale 0.3. */
    void drawButtonWord (juce::Graphics&, const juce::Button&, const juce::String& text, int maxLines = 1);
}

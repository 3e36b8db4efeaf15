/*
 * Paints four looks for JUCE text buttons. JUCE calls the background method first and the text
 * method after it, so the word or chevron lies on top of the fill. No look keeps state between
 * calls: colours, size and toggle state are read from the button at each paint. Three looks build
 * on the outline from kit::connectedEdgeOutline and stop after the plain fill when it is empty;
 * the mode button builds a plate from fixed insets instead.
 */
#include "KovaCLAF_SelectorButtons.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitIcons.h"

namespace
{
    juce::Colour onColourOf (const juce::Button& b) { return b.findColour (juce::TextButton::buttonOnColourId); }

    /** The outline of the connected-edge shape scaled by 0.93 about its centre. */
    juce::Path innerRing (const juce::Path& outline)
    {
        // The centre is the pivot of the scale; without it the ring would shift towards the
        // origin. An outline 100 wide and 20 high ends 3.5 in at the sides but only 0.7 at top and
        // bottom.
        const auto centre = outline.getBounds().getCentre();
        auto ring = outline;
        ring.applyTransform (juce::AffineTransform::scale (0.93f, 0.93f, centre.x, centre.y));
        return ring;
    }

    void drawWordAtFactor (juce::Graphics& g, juce::TextButton& b, float factor)
    {
        g.setColour (kit::selectorTextColour (b));
        g.setFont (kit::faceAtHeight ("SemiBold", factor * (float) b.getHeight()));
        kit::drawButtonWord (g, b, b.getButtonText());
    }

    /** Outline at alpha 127, the selected fill, the highlight stroke: the two modulation selectors. */
    void drawModSelectorBackground (juce::Graphics& g, juce::Button& b, bool highlighted, juce::uint8 selectedAlpha,
                                    bool faintWhenNotSelected)
    {
        g.fillAll (b.findColour (juce::TextButton::buttonColourId));
        const auto outline = kit::connectedEdgeOutline (b);

        if (outline.isEmpty())
            return;

        const auto on = onColourOf (b);
        g.setColour (on.withAlpha ((juce::uint8) 127));
        g.strokePath (outline, juce::PathStrokeType (1.0f));

        // A button held down counts as selected, so the fill answers the press before the toggle
        // state changes.
        if (b.getToggleState() || b.getState() == juce::Button::buttonDown)
        {
            g.setColour (on.brighter (0.1f).withAlpha (selectedAlpha));
            g.fillPath (outline);
        }
        else if (faintWhenNotSelected)
        {
            g.setColour (on.darker (0.1f).withAlpha ((juce::uint8) 25));
            g.fillPath (outline);
        }

        if (highlighted)
        {
            // Stroked last and wider than the first line (1.8 against 1.0), so it covers that line
            // and lies above the fill.
            g.setColour (on);
            g.strokePath (outline, juce::PathStrokeType (1.8f));
        }
    }
}

//==============================================================================
void KovaCLAF_SeqDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    const auto outline = kit::connectedEdgeOutline (b);

    if (outline.isEmpty())
        return;

    const auto on = onColourOf (b);

    // Returns before the toggle state is read: a disabled button looks the same on or off and gets
    // no ring.
    if (! b.isEnabled())
    {
        g.setColour (on.darker (0.7f));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
        return;
    }

    if (b.getToggleState())
    {
        g.setColour (on);
        g.fillPath (outline);
    }
    else
    {
        g.setColour (on.withAlpha ((juce::uint8) 0x33));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }

    if (highlighted)
    {
        g.setColour (on.brighter (0.1f));
        g.strokePath (innerRing (outline), juce::PathStrokeType (1.5f));
    }
}

void KovaCLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setColour (kit::selectorTextColour (b));
    const auto text = b.getButtonText();

    if (text == ">" || text == "<")
    {
        // The margin comes from the height alone and is cut to whole pixels: 40 x 20 gives m = 6
        // and a 28 x 8 box. A width of 10 would give -2, which jmax turns into 0.
        const auto m = (int) (0.31f * (float) b.getHeight());
        const juce::Rectangle<float> box ((float) m, (float) m, (float) juce::jmax (0, b.getWidth() - 2 * m),
                                          (float) juce::jmax (0, b.getHeight() - 2 * m));
        kit::fillFitted (g, KitIcons::load (text == ">" ? KitIconId::chevronRight : KitIconId::chevronLeft), box);
        return;
    }

    // The default applies only when the property is absent. Reading through a string accepts both
    // a number and numeric text.
    const auto factor = b.getProperties().getWithDefault ("fontsizefactor", 0.6).toString().getDoubleValue();
    drawWordAtFactor (g, b, (float) factor);
}

//==============================================================================
void KovaCLAF_SeqModeButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto base = b.findColour (juce::TextButton::buttonColourId);
    g.fillAll (base);

    // The rim starts 2 in from each edge and the plate 3.2 in, which leaves a rim 1.2 wide: for
    // width 40, w4 is 36 and the plate is 33.6.
    const auto w4 = (float) juce::jmax (0, b.getWidth() - 4);
    const auto h4 = (float) juce::jmax (0, b.getHeight() - 4);
    g.setColour (base.darker (1.5f));
    g.fillRoundedRectangle (2.0f, 2.0f, w4, h4, 2.0f);

    const juce::Rectangle<float> plate (3.2f, 3.2f, juce::jmax (0.0f, w4 - 2.4f), juce::jmax (0.0f, h4 - 2.4f));
    // This coat covers the dark rim colour inside the plate, so a translucent face blends with the
    // base colour.
    g.setColour (base);
    g.fillRoundedRectangle (plate, 2.0f);

    const auto face = b.getToggleState() ? onColourOf (b) : base.darker (0.7f);
    g.setGradientFill (juce::ColourGradient (face.brighter (0.15f), 0.0f, 3.2f, face.darker (0.2f), 0.0f,
                                             1.3f * plate.getHeight(), false));
    g.fillRoundedRectangle (plate, 2.0f);
}

void KovaCLAF_SeqModeButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawWordAtFactor (g, b, 0.5f);
}

//==============================================================================
void KovaCLAF_ModTypeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    drawModSelectorBackground (g, b, highlighted, 204, false);
}

void KovaCLAF_ModTypeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawWordAtFactor (g, b, 0.8f);
}

void KovaCLAF_ModUnitButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    drawModSelectorBackground (g, b, highlighted, 230, true);
}

void KovaCLAF_ModUnitButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawWordAtFactor (g, b, 0.8f);
}

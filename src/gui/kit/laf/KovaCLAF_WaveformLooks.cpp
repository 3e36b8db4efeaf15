/*
 * Paints wave icons on buttons and labels, choosing each icon by looking the component's text up
 * in a list of wave names. Icons are fitted to an area derived from the component's size and then
 * stroked. The two LFO looks use the set's lfoIcons, while the step LFO button uses its stepIcons
 * and adds a move glyph at the right. On the waveform button the background pass sets the stroke
 * width that the text pass uses, so the background must be drawn first for the same button.
 */
#include "KovaCLAF_WaveformLooks.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitHover.h"
#include "gui/kit/resources/KitIcons.h"
#include "gui/kit/resources/KnobShapePaths.h"

namespace
{
    /** (d, d, w - 2d, h - 2d) with d = (int) (0.2 h). */
    juce::Rectangle<float> waveIconArea (int w, int h)
    {
        // The same inset is used on all sides and comes from the height: 60 by 30 gives d = 6 and
        // an area of 48 by 18. The limits below stop a narrow component from giving a negative
        // width.
        const auto d = (int) (0.2f * (float) h);
        return juce::Rectangle<int> (d, d, juce::jmax (0, w - 2 * d), juce::jmax (0, h - 2 * d)).toFloat();
    }

    /** The LFO icon of the text, or the first one for a text not in the list. */
    const juce::Path& lfoIconFor (const WaveIconSet& set, const juce::StringArray& names, const juce::String& text)
    {
        // An unknown text has index -1, which is raised to 0. There is no upper check, so the
        // names must follow the order of lfoIcons and must not outnumber them.
        return set.lfoIcons[(size_t) juce::jmax (0, names.indexOf (text))];
    }

    // The icon is fitted before it is stroked, so the line width is in the component's units and
    // does not scale with the icon.
    void strokeFitted (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area, float width)
    {
        g.strokePath (kit::fittedCopy (icon, area, true), juce::PathStrokeType (width));
    }

    using kit::onColour;
}

//==============================================================================
void KovaCLAF_WaveformButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    // Kept in a member for drawButtonText. A height of 31 gives 1.8; small buttons stay at a width
    // of 1.
    strokeWidth = juce::jmax (1.0f, 0.06f * (float) (b.getHeight() - 1));

    const auto outline = kit::connectedEdgeOutline (b);
    const auto on = onColour (b);

    if (b.getToggleState())
    {
        g.setColour (on);
        g.fillPath (outline);
    }

    g.setColour (kit::withAlphaByte (on, 0x99));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // Drawn last, over the thin outline, so the hover edge shows at full strength. A disabled
    // button gets none.
    if (highlighted && b.isEnabled())
    {
        g.setColour (on);
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }
}

void KovaCLAF_WaveformButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (b.getToggleState())
        g.setColour (b.findColour (juce::TextButton::textColourOnId));
    else
    {
        const auto off = b.findColour (juce::TextButton::textColourOffId);
        g.setColour (kit::isHovered (b, false) ? off.brighter (0.7f) : off);
    }

    strokeFitted (g, lfoIconFor (*iconSet, waveNames, b.getButtonText()), waveIconArea (b.getWidth(), b.getHeight()), strokeWidth);
}

//==============================================================================
void KovaMod2_CLAF_WaveformLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto area = waveIconArea (label.getWidth(), label.getHeight());
    // Set and used within the same call, so labels of different heights can share this look. An
    // area 18 high gives a width of 2.16.
    strokeWidth = juce::jmax (1.0f, 0.12f * area.getHeight());
    const auto text = label.findColour (juce::Label::textColourId);
    g.setColour (text);
    strokeFitted (g, lfoIconFor (*iconSet, waveNames, label.getText()), area, strokeWidth);

    g.setColour (kit::withAlphaByte (text, 0xcc));
    g.drawRect (kit::boundsOf (label), 1.0f);
}

//==============================================================================
juce::Rectangle<int> KovaMod2_CLAF_SLfoButton2::iconAreaFor (const juce::String& text, int w, int h)
{
    // m is the part at the right kept for the move glyph; the wave gets the rest. A button 100
    // wide splits into 67 and 33.
    const auto m = juce::jmin (w, (int) (0.33f * (float) w));
    const auto left = w - m;

    if (text == "Bias")
    {
        // The inset follows the tighter side and takes less than half of it at each end, so some
        // area remains. With left 67 and a height of 30, s is 12 and the box is 43 by 6.
        const auto s = h >= left ? (int) (0.37f * (float) left) : (int) (0.41f * (float) h);
        return { s, s, juce::jmax (0, left - 2 * s), juce::jmax (0, h - 2 * s) };
    }

    // Other waves get a wide, flat box: 100 by 30 gives insets of 3 and 7 and a box of 61 by 16.
    const auto dx = (int) (0.1f * (float) h);
    const auto dy = (int) (0.25f * (float) h);
    return { dx, dy, juce::jmax (0, left - 2 * dx), juce::jmax (0, h - 2 * dy) };
}

juce::Rectangle<float> KovaMod2_CLAF_SLfoButton2::moveGlyphBoxFor (int w, int h)
{
    // This split must match the one in iconAreaFor, or the glyph and the wave would overlap or
    // drift apart. At a width of 100 the box starts at 67 and is 26.4 wide, leaving 6.6 free at
    // the right.
    const auto m = juce::jmin (w, (int) (0.33f * (float) w));
    return { (float) (w - m), 0.0f, 0.8f * (float) m, (float) h };
}

void KovaMod2_CLAF_SLfoButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    const auto outline = kit::connectedEdgeOutline (b);
    const auto on = onColour (b);
    // The fill does not depend on the toggle state, so on and off look alike here.
    g.setColour (highlighted ? on.brighter (0.5f) : on);
    g.fillPath (outline);

    if (highlighted && b.isEnabled())
    {
        g.setColour (on);
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }
}

void KovaMod2_CLAF_SLfoButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto text = b.findColour (juce::TextButton::textColourOnId);
    g.setColour (kit::isHovered (b, false) ? text.brighter (0.7f) : text);

    // "Lock" is named in the palette but has no wave: it draws only its move glyph.
    const auto index = waveNames.indexOf (b.getButtonText());

    // The check rejects both an unknown text, with index -1, and names listed beyond the step
    // icons. Either way the glyph below is still drawn.
    if (juce::isPositiveAndBelow (index, WaveIconSet::numStepIcons))
        strokeFitted (g, iconSet->stepIcons[(size_t) index], iconAreaFor (b.getButtonText(), b.getWidth(), b.getHeight()).toFloat(),
                      juce::jmax (1.0f, 0.1f * (float) b.getHeight()));

    kit::fillFitted (g, KitIcons::load (KitIconId::move), moveGlyphBoxFor (b.getWidth(), b.getHeight()));
}

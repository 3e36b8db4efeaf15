/*
 * Lays out and paints closed combo boxes, and the rows of one style's popup menu. Each style
 * supplies textLayoutFor, from which the shared base sets the label's bounds, font and
 * justification; the label then draws the text, and drawComboBox paints just what lies around it.
 * The two are linked: JUCE passes drawComboBox a button area that begins at the label's right
 * edge, so changing a label's width also moves and resizes the arrows.
 */
#include "KovaCLAF_MenuStyles.h"

#include "KitButtonDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KnobShapePaths.h"

namespace
{
    // The first four values are fractions of the button area. alpha scales the text colour of an
    // enabled box.
    struct ArrowPair
    {
        float left, right, upApex, downApex, alpha;
    };

    // The triangles' bases sit at 45% and 55% of the height, leaving a gap between them. With by =
    // 0, bh = 20 and apexes at 0.25 and 0.75, the upper one spans 5 to 9 and the lower one 11 to
    // 15. A disabled box uses 0.3 in place of the style's alpha.
    void fillArrowPair (juce::Graphics& g, juce::ComboBox& box, int bx, int by, int bw, int bh, ArrowPair a)
    {
        const auto X = [=] (float f) { return (float) bx + f * (float) bw; };
        const auto Y = [=] (float f) { return (float) by + f * (float) bh; };
        juce::Path arrows;
        arrows.addTriangle (X (0.5f), Y (a.upApex), X (a.right), Y (0.45f), X (a.left), Y (0.45f));
        arrows.addTriangle (X (0.5f), Y (a.downApex), X (a.right), Y (0.55f), X (a.left), Y (0.55f));
        g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? a.alpha : 0.3f));
        g.fillPath (arrows);
    }
}

//==============================================================================
juce::Font KitComboStyle::getComboBoxFont (juce::ComboBox& box)
{
    return kit::faceAtPointHeight ("SemiBold", textLayoutFor (box.getWidth(), box.getHeight()).pointHeight);
}

// Takes bounds and font from the same layout, so they can't disagree after a resize. The low
// minimum scale lets long text be squeezed to a tenth of its width before it is cut short.
void KitComboStyle::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto layout = textLayoutFor (box.getWidth(), box.getHeight());
    label.setBounds (layout.bounds);
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (layout.justification);
    label.setMinimumHorizontalScale (0.1f);
}

//==============================================================================
KitComboTextLayout KovaCLAF_CcMenu::textLayoutFor (int w, int h) const
{
    // A box of 100 by 20 gets a label from x = 2 to 82, which leaves 18 px for the arrows, and a
    // text height of 15 (14.6 rounded).
    return { { 2, 0, w - juce::roundToInt (0.2 * w), h }, juce::Justification::centred, (float) juce::roundToInt (0.73 * h) };
}

void KovaCLAF_CcMenu::drawComboBox (juce::Graphics& g, int, int, bool, int bx, int by, int bw, int bh, juce::ComboBox& box)
{
    const auto background = box.findColour (juce::ComboBox::backgroundColourId);
    g.fillAll (box.isEnabled() ? background : background.darker (0.35f));
    fillArrowPair (g, box, bx, by, bw, bh, { 0.2f, 0.8f, 0.27f, 0.73f, 0.8f });
}

//==============================================================================
KitComboTextLayout KovaCLAF_SeqStepMenu::textLayoutFor (int w, int h) const
{
    return { { 2, 0, w - juce::roundToInt (0.2 * w), h }, juce::Justification::centred, (float) juce::roundToInt (0.58 * h) };
}

void KovaCLAF_SeqStepMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int bx, int by, int bw, int bh, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
    fillArrowPair (g, box, bx, by, bw, bh, { 0.33f, 0.67f, 0.25f, 0.75f, 0.6f });
}

//==============================================================================
KitComboTextLayout KovaMod2_CLAF_FlatMenu::textLayoutFor (int w, int h) const
{
    return { { 1, 1, w - juce::roundToInt (0.2 * w), h - juce::roundToInt (0.03 * h) }, juce::Justification::centredLeft,
             (float) juce::roundToInt (0.63 * h) };
}

void KovaMod2_CLAF_FlatMenu::drawComboBox (juce::Graphics& g, int, int, bool, int bx, int by, int bw, int bh, juce::ComboBox& box)
{
    const auto bounds = kit::boundsOf (box);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds, 1.0f);
    fillArrowPair (g, box, bx, by, bw, bh, { 0.3f, 0.7f, 0.25f, 0.75f, 0.6f });
}

// Gives the text height that drawPopupMenuItem arrives at for a row this high, so the two formulas
// must change together. A row of 24 gives 18; a row of 12 gives 8.33, because the cap m is below
// 9.
float KovaMod2_CLAF_FlatMenu::popupItemFontHeight (int itemHeight)
{
    const auto m = (float) (itemHeight - 2) / 1.2f;
    return juce::jmin ((float) (int) (0.75f * (float) itemHeight), m);
}

void KovaMod2_CLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Leaves a 1 px line in the middle of the row: at height 9, 4 px are removed above it.
        r.removeFromTop (juce::roundToInt (0.5 * r.getHeight() - 0.5));
        g.setColour (kit::withAlpha (findColour (juce::PopupMenu::textColourId), 0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto c = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // An inactive row gets no highlight, even under the mouse. The colour set in either branch
    // stays current for the tick, the submenu arrow, the text and the shortcut; a highlighted row
    // ignores textColourToUse.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (c.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side margin is a twentieth of the row's width, at most 5 px: width 60 gives 3, width 200
    // gives 5.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = kit::faceAtHeight ("Medium", (float) (int) (0.75f * (float) area.getHeight()));
    const auto m = (float) r.getHeight() / 1.2f;

    if (font.getHeight() > m)
        font.setHeight (m);

    g.setFont (font);

    // This column is taken off even when there is neither icon nor tick, so the texts of all rows
    // line up. An icon takes precedence over the tick.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (m)).toFloat();

    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    else if (isTicked)
        g.fillPath (kit::fittedCopy (getTickShape (1.0f), iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));

    if (hasSubMenu)
    {
        // The arrow's size follows the popup font, not the row's own. Its strip is cut from r
        // first, which keeps the text clear of it.
        const auto k = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) k).getX();
        const auto yc = (float) r.getCentreY();
        juce::Path arrow;
        arrow.startNewSubPath (x, yc - k / 2.0f);
        arrow.lineTo (x + 0.6f * k, yc);
        arrow.lineTo (x, yc + k / 2.0f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

//==============================================================================
juce::Path KovaMod2_CLAF_StepLfoFlatMenu::makeBoxShape()
{
    // A rectangle of 200 by 100 with its lower right corner cut off, 40 wide and 20 high. The
    // units are arbitrary, since the shape is fitted to the box when drawn.
    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.0f, 100.0f);
    p.lineTo (160.0f, 100.0f);
    p.lineTo (200.0f, 80.0f);
    p.lineTo (200.0f, 0.0f);
    p.closeSubPath();
    return p;
}

KitComboTextLayout KovaMod2_CLAF_StepLfoFlatMenu::textLayoutFor (int w, int h) const
{
    // The label fills all but a 1 px border, so no room is left for arrows and drawComboBox
    // ignores the button area.
    return { { 1, 1, w - 2, h - 2 }, juce::Justification::centred, (float) juce::roundToInt (0.63 * h) };
}

void KovaMod2_CLAF_StepLfoFlatMenu::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // This colour remains visible in the cut corner, where the shape filled on top doesn't reach.
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.fillPath (kit::fittedCopy (boxShape, kit::boundsOf (box), false));
}

// The caller must keep the returned holder while a box uses the look, since the box itself doesn't
// own it.
SpinLockedShared<KovaMod2_CLAF_FlatMenu> acquireSharedFlatMenuLaf() { return {}; }
SpinLockedShared<KovaMod2_CLAF_StepLfoFlatMenu> acquireSharedStepLfoFlatMenuLaf() { return {}; }

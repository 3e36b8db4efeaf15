/*
 * Builds and lays out the side strip of a sequencer row. The base class supplies the buttons and
 * arrows, and this class adds labels and a slider and gives all of them their places from top to
 * bottom. The row flag, fixed at construction, decides whether the fourth place holds a labelled
 * button or the arrows.
 */
#include "gui/sequencers/dark/DarkSeq_RndPanel.h"

#include "gui/kit/KitHost.h"
#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"

DarkSeq_RndPanel::DarkSeq_RndPanel (bool upper)
    : RndStripBase (numRows, "Shifts the step values left", "Shifts the step values right"),
      isUpperRow (upper)
{
    const char* texts[] = { "Pitch", "Button1", "Button2", "All" };

    for (size_t k = 0; k < labels.size(); ++k)
    {
        addAndMakeVisible (labels[k]);
        labels[k].setText (texts[k], juce::dontSendNotification);
        labels[k].setLookAndFeel (&paramLabelLaf.get());
        labels[k].setJustificationType (juce::Justification::centred);
        labels[k].setOpaque (true);
    }

    rndstrip::buildRangeSlider (*this, rangeSlider, numbBoxLaf.get(), "Range");
    rangeSlider.setRange (0.0, 4.0, 1.0);
}

DarkSeq_RndPanel::~DarkSeq_RndPanel()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);

    rangeSlider.setLookAndFeel (nullptr);
}

void DarkSeq_RndPanel::shiftOwner (int)
{
    juce::ignoreUnused (findParentComponentOfClass<KitHost>());
}

void DarkSeq_RndPanel::rndPressed (bool)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_DarkPanel>())
        juce::ignoreUnused (panel->findParentComponentOfClass<KitHost>());
}

void DarkSeq_RndPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto vg = juce::jmax ((int) ((float) H * 0.045f), 1);
    const auto x0 = (int) ((float) W * 0.01f);
    const auto w = juce::jmax (W - 2 * x0, 0);
    const auto rh = (int) ((float) juce::jmax (H - 2 * (int) ((float) H * 0.03f), 0) * 0.12f);
    const auto bw = juce::jmin (w, (int) ((float) w * 0.33f));
    const auto lw = w - bw;

    // Label and button share the row's width w with one pixel between them; the button gives up
    // that pixel, so its right edge stays at x0 + w.
    const auto placeRow = [&] (int row, int y)
    {
        labels[(size_t) row].setBounds (x0, y, lw, rh);
        getRndButton (row).setBounds (x0 + lw + 1, y, bw - 1, rh);
    };

    const auto y0 = (int) ((float) H * 0.083f);
    placeRow (0, y0);

    const auto sw = getRndButton (0).getRight() - x0;
    const auto inset = (int) ((float) sw * 0.2f);
    rangeSlider.setBounds (x0 + inset, y0 + rh + vg, juce::jmax (sw - 2 * inset, 0), rh);

    // Each y builds on the one before, so a change higher up moves all that follows. At a height
    // of 210, rh is 23 and vg 9: the slider sits at 49 and the rows at 90, 131 and 172.
    const auto y1 = rangeSlider.getY() + rh + 2 * vg;
    const auto y2 = y1 + rh + 2 * vg;
    const auto y3 = y2 + rh + 2 * vg;
    placeRow (1, y1);
    placeRow (2, y2);

    // The arrows get no bounds here in the upper row, just as the "All" label gets none in the
    // lower one and so keeps the empty size of a new component.
    if (isUpperRow)
    {
        placeRow (3, y3);
        return;
    }

    const auto ax = (int) ((float) sw * 0.1f);
    const auto limit = (int) ((float) H * 0.985f);
    auto arrows = juce::Rectangle<int> (x0 + ax, y3, juce::jmax (0, sw - 2 * ax), juce::jmax ((int) ((float) H * 0.145f), 0));

    // The minimum gaps can push y3 past the limit in a very low strip. At a height of 10, y3 is 11
    // and the limit 9, so the arrows end up at 9 with no height instead of a negative one.
    if (arrows.getBottom() > limit)
        arrows = arrows.withY (juce::jmin (arrows.getY(), limit)).withBottom (limit);

    const auto half = juce::jmin (arrows.getWidth(), (int) ((float) arrows.getWidth() * 0.5f));
    getLeftArrow().setBounds (arrows.removeFromLeft (half));
    getRightArrow().setBounds (arrows);
}

void DarkSeq_RndPanel::applyColourScheme()
{
    // The base goes first, so that the background read next already includes whatever the base
    // sets for the current scheme.
    RndStripBase::applyColourScheme();
    const auto bg = getBackgroundColour();

    for (auto& label : labels)
    {
        label.setColour (juce::Label::backgroundColourId, bg);
        label.setColour (juce::Label::textColourId, (*themePalette)[111].brighter (1.3f));
    }

    for (auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::textBoxOutlineColourId })
        rangeSlider.setColour (id, bg);

    rangeSlider.setColour (juce::Slider::textBoxTextColourId, themePalette->scheme (1, schemeIndex).brighter (0.5f));
    repaint();
}

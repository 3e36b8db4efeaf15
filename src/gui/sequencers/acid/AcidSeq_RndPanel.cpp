/*
 * Places the shift arrows and a column of buttons as fractions of the strip's size, and passes a
 * shift on to the Acid panel found among its parents. The strip holds no step values itself, so
 * shiftOwner does nothing while it sits outside such a panel.
 */
#include "gui/sequencers/acid/AcidSeq_RndPanel.h"

#include "gui/kit/KitHost.h"
#include "gui/sequencers/HexaColours.h"
#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"

AcidSeq_RndPanel::AcidSeq_RndPanel()
    : RndStripBase (numRndButtons, "Shifts the step values left", "Shifts the step values right")
{
    rndstrip::buildRangeSlider (*this, rangeSlider, numbBoxLaf.get(), "Range");
}

AcidSeq_RndPanel::~AcidSeq_RndPanel()
{
    // The slider received a pointer to numbBoxLaf in the constructor and has to drop it before
    // that object is released.
    rangeSlider.setLookAndFeel (nullptr);
}

void AcidSeq_RndPanel::shiftOwner (int direction)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_AcidPanel>())
        panel->shiftSteps (direction);
}

void AcidSeq_RndPanel::rndPressed (bool)
{
    // Finds the Acid panel and the editor above it; there is nothing to do there yet.
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_AcidPanel>())
        juce::ignoreUnused (panel->findParentComponentOfClass<KitHost>());
}

void AcidSeq_RndPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto a = (int) ((float) W * 0.1f);
    const auto bw = juce::jmax (W - 2 * a, 0);
    const auto bh = juce::jmax ((int) ((float) H * 0.06f), 0);
    const float rows[] = { 0.13f, 0.38f, 0.455f, 0.53f, 0.605f, 0.68f };

    // The table sets how many buttons are placed; an entry added to it needs a button of the same
    // index in the base.
    for (int k = 0; k < (int) std::size (rows); ++k)
        getRndButton (k).setBounds (a, (int) ((float) H * rows[k]), bw, bh);

    // Buttons 7 to 9 and the "Range" slider stay zero-sized.
    const auto ah = juce::jmax ((int) ((float) (int) ((float) bh * 0.8f) * 1.2f), 0);
    // The right arrow takes what the left one leaves, so an odd width loses no pixel: W = 45 gives
    // a = 4, bw = 37, and arrows 18 and 19 wide.
    const auto h2 = juce::jmin ((int) ((float) bw * 0.5f), bw);
    const auto arrowY = (int) ((float) H * 0.023f);
    getLeftArrow().setBounds (a, arrowY, h2, ah);
    getRightArrow().setBounds (a + h2, arrowY, bw - h2, ah);
}

void AcidSeq_RndPanel::applyColourScheme()
{
    RndStripBase::applyColourScheme();

    const auto bg = themePalette->scheme (9, schemeIndex);
    // Background, track and outline share one colour, which leaves the number as the visible part.
    rangeSlider.setColour (juce::Slider::backgroundColourId, bg);
    rangeSlider.setColour (juce::Slider::trackColourId, bg);
    rangeSlider.setColour (juce::Slider::textBoxOutlineColourId, bg);
    rangeSlider.setColour (juce::Slider::textBoxTextColourId, hexa::darken (themePalette->scheme (1, schemeIndex), 0.58823526f));
}

/*
 * Stacks a caption over a modulatable number box and paints the background behind both. The
 * colours come from the palette entry for the current schemeIndex, so the owner sets that index
 * before applyColourScheme().
 */
#include "gui/sequencers/HexaSeq_NumbBox.h"

#include "gui/sequencers/HexaColours.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;
}

HexaSeq_NumbBox::HexaSeq_NumbBox (const juce::String& captionText, const juce::String& tooltip)
{
    addAndMakeVisible (caption);
    caption.setText (captionText, juce::dontSendNotification);
    caption.setLookAndFeel (&captionLaf.get());
    caption.setJustificationType (juce::Justification::centredLeft);
    caption.setOpaque (true);

    addAndMakeVisible (box);
    box.getNumberBox().setTooltip (tooltip);

    setOpaque (true);
}

HexaSeq_NumbBox::~HexaSeq_NumbBox()
{
    // Takes the shared look off the caption before the members are destroyed, so the label does
    // not point at it during teardown.
    caption.setLookAndFeel (nullptr);
}

void HexaSeq_NumbBox::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void HexaSeq_NumbBox::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Each share is cut from what the one before it left. At h = 60 the caption gets 24, a gap of
    // 7 follows, and the box starts at y = 31 with a height of 27, leaving 2 rows free below.
    const auto captionH = juce::jmin (trunc ((float) h * 0.41f), h);
    const auto captionX = trunc ((float) w * 0.05f);
    caption.setBounds (captionX, 0, juce::jmax (0, w - 2 * captionX), captionH);

    const auto rest = h - captionH;
    const auto t = juce::jmin (trunc ((float) rest * 0.2f), rest);
    const auto r = rest - t;
    box.setBounds (0, captionH + t, w, r - juce::jmin (trunc ((float) r * 0.1f), r));
}

void HexaSeq_NumbBox::applyColourScheme()
{
    const auto background = themePalette->scheme (9, schemeIndex);
    backgroundColour = background.getARGB();

    caption.setColour (juce::Label::backgroundColourId, background);
    caption.setColour (juce::Label::textColourId, hexa::lighten ((*themePalette)[111], 0.43478262f));

    box.setBackgroundColour (background);
    box.setModKnobOutlineColour (themePalette->scheme (25, schemeIndex));

    auto& number = box.getNumberBox();
    number.setColour (juce::Slider::textBoxOutlineColourId, hexa::darken (background, 0.6756757f));
    number.setColour (juce::Slider::textBoxTextColourId, themePalette->scheme (21, schemeIndex));
    repaint();
}

/*
 * Draws the bottom strip with an info icon and a line of text that a timer keeps equal to the
 * tooltip under the mouse. Polling means the controls need no link to the strip. layoutChildren
 * works out the two rectangles, which resized applies, and refreshColours gives the strip and both
 * labels one background.
 */
#include "gui/editor/KovaStrata2_BottomPanel.h"

TooltipComponent::TooltipComponent (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (periodMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTooltipTextFor (juce::Component* component)
{
    // The cast gives null for a null component too, so the test below returns before component is
    // dereferenced.
    auto* client = dynamic_cast<juce::TooltipClient*> (component);

    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A source that is not a mouse counts as nothing under the pointer, which empties the line.
    auto* under = source.isMouse() ? source.getComponentUnderMouse() : nullptr;
    setText (getTooltipTextFor (under), juce::dontSendNotification);
}

KovaStrata2_BottomPanel::KovaStrata2_BottomPanel()
{
    addAndMakeVisible (infoLabel);
    infoLabel.setLookAndFeel (infoLook);
    infoLabel.setEditable (false);
    infoLabel.setWantsKeyboardFocus (false);
    infoLabel.setOpaque (true);

    addAndMakeVisible (tooltip);
    tooltip.setLookAndFeel (tooltipLook);
    tooltip.setJustificationType (juce::Justification::centredLeft);
    tooltip.setOpaque (true);

    setOpaque (true);
}

KovaStrata2_BottomPanel::~KovaStrata2_BottomPanel()
{
    tooltip.setLookAndFeel (nullptr);
    infoLabel.setLookAndFeel (nullptr);
}

void KovaStrata2_BottomPanel::paint (juce::Graphics& g)
{
    g.fillAll (bottomColour);
}

void KovaStrata2_BottomPanel::resized()
{
    layoutChildren();
    infoLabel.setBounds (iconRect);
    tooltip.setBounds (tooltipRect);
}

void KovaStrata2_BottomPanel::layoutChildren()
{
    const auto w = getWidth(), h = getHeight();
    // With h = 44, k is 5 and the icon a 34-pixel square ending at 39; the text starts 23 further
    // on, at 62.
    const auto k = (int) ((float) h * 0.13f);
    const auto side = juce::jmax (0, h - 2 * k);
    iconRect = { k, k, side, side };
    tooltipRect = { iconRect.getRight() + (int) ((float) iconRect.getWidth() * 0.7f), iconRect.getY(),
                    juce::jmax (0, (int) ((float) w * 0.68f)), iconRect.getHeight() };
}

void KovaStrata2_BottomPanel::refreshColours()
{
    bottomColour = (*themePalette)[1];

    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (auto* label : { static_cast<juce::Label*> (&tooltip), &infoLabel })
    {
        label->setColour (juce::Label::backgroundColourId, bottomColour);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    }

    repaint();
}

/*
 * Builds the strip's buttons and routes their clicks to the two virtual hooks that subclasses fill
 * in. Each command opens a KovaUserAction before calling its hook and holds it until the hook
 * returns, so everything the hook changes falls within it. Placing the buttons is left to the
 * subclass.
 */
#include "gui/sequencers/steps/RndStripBase.h"

#include "gui/kit/KovaUserAction.h"

RndStripBase::RndStripBase (int numRndButtons, const juce::String& leftTooltip, const juce::String& rightTooltip)
{
    for (int k = 0; k < numRndButtons; ++k)
    {
        auto* button = rndButtons.add (std::make_unique<KovaRndRstButton>());
        rndstrip::setupRndButton (*this, *button, rcButtonLaf.get(), k);
        // The virtual call happens at press time, when the subclass is fully built; made directly
        // in this constructor it could not reach the override.
        button->onPress = [this] (bool rightButton)
        {
            // Each command is one action of the user's, however many steps it sets.
            const KovaUserAction action (*this);
            rndPressed (rightButton);
        };
    }

    rndstrip::buildArrowButton (*this, leftArrow, arrowLaf.get(), "<", leftTooltip);
    rndstrip::buildArrowButton (*this, rightArrow, arrowLaf.get(), ">", rightTooltip);

    const auto shift = [this] (int direction)
    {
        const KovaUserAction action (*this);
        shiftOwner (direction);
    };

    // Each arrow holds its own copy of shift, which captures only this, so it outlives the
    // constructor's local.
    leftArrow.onClick = [shift] { shift (0); };
    rightArrow.onClick = [shift] { shift (1); };
    setOpaque (true);
}

RndStripBase::~RndStripBase()
{
    for (auto* button : rndButtons)
        button->setLookAndFeel (nullptr);

    leftArrow.setLookAndFeel (nullptr);
    rightArrow.setLookAndFeel (nullptr);
}

void RndStripBase::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void RndStripBase::applyColourScheme()
{
    const auto bg = themePalette->scheme (9, schemeIndex);
    backgroundColour = bg.getARGB();
    const auto textOff = themePalette->scheme (57, schemeIndex);

    for (auto* button : rndButtons)
        rndstrip::colourButton (*button, getAccentColour(), bg, textOff);

    rndstrip::colourButton (leftArrow, getAccentColour(), bg, textOff);
    rndstrip::colourButton (rightArrow, getAccentColour(), bg, textOff);
    repaint();
}

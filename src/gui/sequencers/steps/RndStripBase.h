#pragma once

#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/sequencers/steps/RndStripParts.h"

/** The narrow strip at a 16-step panel's left edge: a column of "R" buttons and the shift arrows
    "<" and ">" on top. Subclasses place them and say what a press and an arrow do. [message thread] */
class RndStripBase : public KovaStrata2_GuiBase
{
public:
    /** The strip's "R" button, shared by every random strip. */
    using KovaRndRstButton = rndstrip::KovaRndRstButton;

    ~RndStripBase() override;

    void paint (juce::Graphics&) override;
    void applyColourScheme() override;

    KovaRndRstButton& getRndButton (int i) { return *rndButtons[i]; }
    int getNumRndButtons() const noexcept { return rndButtons.size(); }
    juce::TextButton& getLeftArrow() noexcept { return leftArrow; }
    juce::TextButton& getRightArrow() noexcept { return rightArrow; }

protected:
    RndStripBase (int numRndButtons, const juce::String& leftTooltip, const juce::String& rightTooltip);

    /** An arrow was clicked: 0 left, 1 right. */
    virtual void shiftOwner (int direction) = 0;
    /** An "R" button was pressed. */
    virtual void rndPressed (bool rightButton) = 0;

private:
    SpinLockedShared<KovaCLAF_RcButton2> rcButtonLaf;
    SpinLockedShared<KovaCLAF_FxArrowButton> arrowLaf;
    juce::OwnedArray<KovaRndRstButton> rndButtons;
    juce::TextButton leftArrow, rightArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndStripBase)
};

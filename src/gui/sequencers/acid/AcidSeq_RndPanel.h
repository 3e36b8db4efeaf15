#pragma once

#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/sequencers/steps/RndStripBase.h"
#include "gui/sequencers/steps/StepLedStrip.h"
#include "gui/kit/controls/KitSlider.h"

/** The Acid panel's step LEDs: the shared numbered strip, painted unclipped behind the rows
    (the panel keeps it at the back). */
class AcidSeq_StepLedPanel : public StepLedStrip
{
public:
    explicit AcidSeq_StepLedPanel (juce::Value& enginePosition)
        : StepLedStrip (enginePosition)
    {
        setPaintingIsUnclipped (true);
    }
};

/** The strip on the Acid panel's left edge: nine "R" buttons (six placed), the shift arrows that
    rotate every Acid row, and a "Range" slider that is never placed. The "R" buttons change
    nothing in this edition. [message thread] */
class AcidSeq_RndPanel : public RndStripBase
{
public:
    static constexpr int numRndButtons = 9;

    AcidSeq_RndPanel();
    ~AcidSeq_RndPanel() override;

    void resized() override;
    void applyColourScheme() override;

    juce::Slider& getRangeSlider() noexcept { return rangeSlider; }

private:
    void shiftOwner (int direction) override;
    void rndPressed (bool rightButton) override;

    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLaf;
    KitSlider rangeSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AcidSeq_RndPanel)
};

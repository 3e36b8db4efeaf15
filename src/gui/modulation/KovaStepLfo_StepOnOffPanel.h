#pragma once

#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaStepLfo_ToggleRowBase.h"

/** The step LFO's on/off row: a step that is off makes no modulation signal. A swipe reads the
    pointer at the row's mid height and keeps its x inside the row, so a loose drag still walks
    the toggles; "steponoff" stores the flags as ints. [message thread] */
class KovaStepLfo_StepOnOffPanel : public KovaStepLfo_ToggleRowBase
{
public:
    KovaStepLfo_StepOnOffPanel();
    ~KovaStepLfo_StepOnOffPanel() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void refreshColours() override;

private:
    SpinLockedShared<KovaMod2_CLAF_StepOnOffButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_StepOnOffPanel)
};

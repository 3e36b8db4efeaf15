#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

class LfoParams;
class ProbLfoParams;
class StepLfoParams;
class MpeEnvParams;
class SahParams;

/** The content of the floating modulation window: the editor of one modulation unit, framed in
    that unit's colour. The unit editors come with the modulation panels; until then it shows the
    frame of the selected unit. [message thread] */
class ModFloatingWndw : public KovaStrata2_GuiBase
{
public:
    ModFloatingWndw (LfoParams*, ProbLfoParams*, StepLfoParams*, MpeEnvParams*, SahParams*);
    ~ModFloatingWndw() override;

    /** Shows unit 0..3; the caller titles and shows the window. */
    void selectUnit (int unit);
    int getSelectedUnit() const noexcept { return selectedUnit; }

    /** Timer 0, one-shot: reloads the unit editors' envelopes after a state restore. */
    void timerCallback (int timerId) override;

    void paint (juce::Graphics&) override;

private:
    int selectedUnit = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModFloatingWndw)
};

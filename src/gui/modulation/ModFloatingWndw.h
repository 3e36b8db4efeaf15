#pragma once

#include "gui/modulation/KovaModUnitPanel.h"

class LfoParams;
class ProbLfoParams;
class StepLfoParams;
class MpeEnvParams;
class SahParams;

/** The content of the floating modulation window: the editor of the selected modulation unit
    under a hidden tab, framed in that unit's colour. One editor is built, for unit 1; the window
    shows only the frame for the other units. [message thread] */
class ModFloatingWndw : public KovaStrata2_GuiBase
{
public:
    /** The records of unit 1; the content keeps none of them, its unit editor does. */
    ModFloatingWndw (LfoParams*, ProbLfoParams*, StepLfoParams*, MpeEnvParams*, SahParams*);
    ~ModFloatingWndw() override;

    /** Binds every unit editor. */
    void attachAll (juce::AudioProcessorValueTreeState& state);

    /** Shows unit 0..3 (no editor for a unit without one), redraws the LFO shape and reloads the
        envelope points; the caller titles and shows the window. */
    void selectUnit (int unit);
    int getSelectedUnit() const noexcept { return selectedUnit; }

    /** Sets every unit editor's envelope back to its initial form. */
    void resetEnvelopes();

    int getNumUnitEditors() const noexcept { return unitEditors.size(); }
    KovaModUnitPanel& getUnitEditor (int i) { return *unitEditors[i]; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

    /** Timer 0, one-shot: reloads the unit editors' envelopes after a state restore. */
    void timerCallback (int timerId) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void reloadEnvelopes();

    int selectedUnit = 0;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::OwnedArray<KovaModUnitPanel> unitEditors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModFloatingWndw)
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/modulation/KovaMod2_MpePanel.h"
#include "gui/modulation/KovaMod_ProbLfoPanel.h"
#include "gui/modulation/KovaMod_SahPanel.h"
#include "gui/modulation/KovaMod_StepLfoPanel.h"
#include "gui/modulation/LfoUnitPanel.h"
#include "gui/modulation/ModSelectorButtons.h"
#include "gui/kit/ParameterAttachments.h"

class LfoParams;

/** The tab set of a unit editor: a tab change is handed to the enclosing unit editor. */
class ModTabComp : public juce::TabbedComponent
{
public:
    ModTabComp() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}

    void currentTabChanged (int newIndex, const juce::String& name) override;
};

/** The editor of one modulation unit: the five type editors under the tabs "LFO", "PLFO", "SLFO",
    "MPE" and "S&H". The current tab and the unit's "mod_unit" + N + "_type" parameter follow each
    other through a hidden slider. [message thread] */
class KovaModUnitPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numTypes = 5;

    KovaModUnitPanel (int unit, LfoParams*, ProbLfoParams*, StepLfoParams*, MpeEnvParams*, SahParams*);
    ~KovaModUnitPanel() override;

    /** Binds the type slider (when the state has the unit's type parameter) and the five editors,
        then shows the stored type's tab. */
    void attach (juce::AudioProcessorValueTreeState& state);

    /** Writes the current tab back to the type (asynchronously), shows and enables only its
        editor, and runs the LFO's phase poll only on the LFO tab. */
    void showTab();

    ModTabComp& getTabs() noexcept { return tabs; }
    juce::Slider& getTypeSlider() noexcept { return typeSlider; }
    LfoUnitPanel& getLfoPanel() noexcept { return lfoPanel; }
    KovaMod_ProbLfoPanel& getProbLfoPanel() noexcept { return probLfoPanel; }
    KovaMod_StepLfoPanel& getStepLfoPanel() noexcept { return stepLfoPanel; }
    KovaMod2_MpePanel& getMpePanel() noexcept { return mpePanel; }
    KovaMod_SahPanel& getSahPanel() noexcept { return sahPanel; }
    juce::Component& getTypeEditor (int k);
    ModUnitButton& getUnitSelector() noexcept { return unitSelector; }
    ModTypeButton& getTypeSelector() noexcept { return typeSelector; }

    void visibilityChanged() override;
    void layoutChildren() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Colour unitColour() const { return (*themePalette)[94 + unitIndex]; }
    void selectTabFromSlider();

    KovaCLAF_TabbedComp tabLook;
    ModUnitButton unitSelector;
    ModTypeButton typeSelector;
    LfoUnitPanel lfoPanel;
    KovaMod_ProbLfoPanel probLfoPanel;
    KovaMod_StepLfoPanel stepLfoPanel;
    KovaMod2_MpePanel mpePanel;
    KovaMod_SahPanel sahPanel;
    ModTabComp tabs;
    juce::Slider typeSlider;
    std::unique_ptr<KovaSliderAttachment> typeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaModUnitPanel)
};

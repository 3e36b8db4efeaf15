#pragma once

#include "gui/modulation/KovaQuilt2_MacroButtonPanel.h"
#include "gui/modulation/KovaQuilt2_MacroKnobPanel.h"
#include "gui/modulation/KovaQuilt2_ModUnitPanel.h"

struct ModDisplayValues;

/** The "Mod" page of the lower area: the four unit strips and, to their right, the macro knobs
    and buttons. A 40 ms timer hands the units' display values to the strips' level bars.
    [message thread] */
class KovaQuilt2_ModMainPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numUnits = 4;

    /** The display values are the processor's; they must outlive the panel (null: no levels). */
    KovaQuilt2_ModMainPanel (juce::ValueTree uiState, ModDisplayValues* displayValues);
    ~KovaQuilt2_ModMainPanel() override;

    /** Attaches the four strips, then the macro knobs, then the macro buttons. */
    void attachAll (juce::AudioProcessorValueTreeState& state);

    KovaQuilt2_ModUnitPanel& getUnitPanel (int i) { return *unitPanels[(size_t) i]; }
    KovaQuilt2_MacroKnobPanel& getMacroKnobPanel() noexcept { return macroKnobs; }
    KovaQuilt2_MacroButtonPanel& getMacroButtonPanel() noexcept { return macroButtons; }

    /** Timer 0, every 40 ms: the four level bars take their units' display values. */
    void timerCallback (int timerId) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<std::unique_ptr<KovaQuilt2_ModUnitPanel>, numUnits> unitPanels;
    KovaQuilt2_MacroKnobPanel macroKnobs;
    KovaQuilt2_MacroButtonPanel macroButtons;
    juce::Array<juce::Rectangle<int>> unitSlots;
    ModDisplayValues* displayValues = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_ModMainPanel)
};

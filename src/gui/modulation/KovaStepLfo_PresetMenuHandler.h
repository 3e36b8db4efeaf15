#pragma once

#include "gui/modulation/KovaStepLfo_ControlPanel.h"
#include "gui/modulation/KovaStepLfo_LockButtonPanel.h"
#include "gui/modulation/KovaStepLfo_StepOnOffPanel.h"
#include "gui/modulation/KovaStepLfo_StepPanel.h"
#include "gui/modulation/KovaStepLfo_StepRatePanel.h"
#include "gui/modulation/ModPresetHandlerBase.h"

/** The step LFO's preset state and the five panels a preset carries: the step row, the lock row,
    the rate row, the on/off row and the control panel, in this order. A preset is a root
    ("steplfo3" in a file, "steplfo" on the clipboard) with "presetname" and the panels' trees,
    read back by position. [message thread] */
class KovaStepLfo_PresetMenuHandler : public ModPresetHandlerBase
{
public:
    KovaStepLfo_PresetMenuHandler();
    ~KovaStepLfo_PresetMenuHandler() override;

    /** The preset document: each panel writes its tree first. */
    std::unique_ptr<juce::XmlElement> createPresetXml (bool forFile, const juce::String& name) override;

    /** Applies the children present by position (0 step row, 1 lock row, 2 rate row, 3 on/off row,
        4 control panel); the panels limit what they read. The name follows the root's "presetname". */
    void applyPresetXml (const juce::XmlElement& preset, bool fromClipboard) override;

protected:
    KovaStepLfo_StepPanel stepPanel;
    KovaStepLfo_LockButtonPanel lockPanel;
    KovaStepLfo_StepRatePanel ratePanel;
    KovaStepLfo_StepOnOffPanel onOffPanel;
    KovaStepLfo_ControlPanel controlPanel;

private:
    JUCE_DECLARE_NON_COPYABLE (KovaStepLfo_PresetMenuHandler)
};

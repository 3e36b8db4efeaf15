#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"

/** A randomize / clear pair under one row caption of the step-LFO control panel: "R" randomizes
    the row's window steps, "C" clears them, both through the enclosing step-LFO frame. [message thread] */
class KovaMod_RndRstButton : public KovaStrata2_GuiBase
{
public:
    KovaMod_RndRstButton();
    ~KovaMod_RndRstButton() override;

    /** The row the pair acts on: 0 "Val", 1 "Wave", 2 "OnOff", 3 "Rate". */
    int row = 0;

    juce::TextButton& getRandomizeButton() noexcept { return buttons[0]; }
    juce::TextButton& getClearButton() noexcept { return buttons[1]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override;

private:
    SpinLockedShared<KovaMod2_CLAF_FlatPushButton> look;
    std::array<juce::TextButton, 2> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMod_RndRstButton)
};

#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

/** The selector of the lower area: four icon buttons in a 2 x 2 grid for the modulation strip,
    the snapshot, MIDI-trigger and MIDI-map panels. A click asks the sequencer-mode panel to
    show that page. [message thread] */
class BottomModSelPanel : public KovaStrata2_GuiBase
{
public:
    BottomModSelPanel();
    ~BottomModSelPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numButtons = 4;
    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

private:
    SpinLockedShared<KovaCLAF_SvgIconButton> look;
    std::array<juce::TextButton, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomModSelPanel)
};

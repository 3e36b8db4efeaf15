#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"

/** The six sequencer-mode buttons, three columns by two rows. Only the Hexa sequencer is reachable,
    so this is a display: "HEXA" stays lit and the buttons take no clicks. [message thread] */
class ModeButton2 : public KovaStrata2_GuiBase
{
public:
    ModeButton2();
    ~ModeButton2() override;

    void paint (juce::Graphics&) override;
    void resized() override { layoutChildren(); }
    void layoutChildren() override;

    static constexpr int numButtons = 6;
    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

private:
    SpinLockedShared<KovaCLAF_SeqModeButton2> look;
    std::array<juce::TextButton, numButtons> buttons;
    const juce::StringArray texts { "----", "----", "----", "----", "HEXA", "----" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeButton2)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A macro button that is either momentary (on while held) or a toggle (each press flips it). A
    right click offers the two modes in a menu; the mode is stored through the enclosing macro
    button panel. Every change of state notifies, so the attachment writes the parameter.
    [message thread] */
class MomentaryButton : public juce::TextButton
{
public:
    explicit MomentaryButton (int buttonIndex) : index (buttonIndex) {}

    bool isMomentary() const noexcept { return momentary; }
    void setMomentary (bool shouldBeMomentary) noexcept { momentary = shouldBeMomentary; }
    int getIndex() const noexcept { return index; }

    /** The mode menu: "Momentary" 1 and "Toggle" 2, the current mode ticked. */
    juce::PopupMenu buildModeMenu() const;

    /** What the mode menu's result does: 1 momentary (switching an on button off), anything else,
        a dismissed menu too, toggle; then the mode is stored. */
    void applyModeMenuResult (int result);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void showModeMenu();
    void storeMode();

    const int index;
    bool momentary = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MomentaryButton)
};

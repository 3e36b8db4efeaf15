#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

/** Sets up a choice button of a confirmation window: visible child of parent, text, flat look,
    opaque, and its four colours (off, on, text off, text on). */
void setUpDialogButton (juce::Component& parent, juce::TextButton& button, const juce::String& text,
                        juce::LookAndFeel& look, juce::Colour off, juce::Colour on, juce::Colour textOff,
                        juce::Colour textOn);

/** "Overwrite existing file?" with the answers "Overwrite" (0) and "Save as new" (1), shown in a
    call-out box; the answer goes to the panel that asked, once, and the box closes. [message thread] */
class KovaOverWritePresetWndw : public juce::Component
{
public:
    KovaOverWritePresetWndw (KovaStrata2_GuiBase* owner, juce::String text, juce::Colour background,
                             juce::Colour textColour, juce::Colour buttonColour, juce::Colour buttonOnColour,
                             juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    ~KovaOverWritePresetWndw() override;

    /** Hands the button's answer to the owner (once), then dismisses the enclosing call-out box. */
    void choose (juce::Button* button);

    void resized() override;
    void paint (juce::Graphics&) override;

    juce::TextButton& getOverwriteButton() noexcept { return buttons[0]; }
    juce::TextButton& getSaveAsNewButton() noexcept { return buttons[1]; }
    juce::Rectangle<int> getTextArea() const noexcept { return textRect; }
    const juce::String& getText() const noexcept { return text; }

    /** The text area and the two button areas of a window w x h. */
    static std::pair<juce::Rectangle<int>, std::array<juce::Rectangle<int>, 2>> computeLayout (int w, int h);

private:
    SpinLockedShared<KovaCLAF_FlatButton> flatLook;
    juce::Rectangle<int> textRect, area;
    std::array<juce::Rectangle<int>, 2> buttonRects;
    juce::String text;
    juce::Colour backgroundColour, textColour;
    juce::TextButton buttons[2];
    juce::Component::SafePointer<KovaStrata2_GuiBase> owner;
    bool answered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaOverWritePresetWndw)
};

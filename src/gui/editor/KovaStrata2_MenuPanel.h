#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

/** The bar across the top of the editor: product and maker, version and edition, the main menu,
    the preset name with its menu and arrows, Save and Save As, Undo and Redo, and the Bottom
    toggle. Every click looks the editor up at click time and does nothing outside one.
    [message thread] */
class KovaStrata2_MenuPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaStrata2_MenuPanel (juce::ValueTree uiState);
    ~KovaStrata2_MenuPanel() override;

    static constexpr const char* versionText = "1.0.24";

    /** The preset button follows source (the processor's preset name); an empty name never blanks it. */
    void bindPresetName (const juce::Value& source);
    void valueChanged (juce::Value&) override;

    /** 0 overwrites (command 100000001), 1 saves as new (100000002). */
    void handleOverwriteChoice (int choice) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshColours() override;
    void layoutChildren() override;

    /** The Save button's question, in a call-out box in the bar's button look. */
    void confirmSave();
    void openMainMenu();
    void toggleBottomPanel();

    enum ButtonIndex { version, edition, menu, preset, previous, next, save, saveAs, undo, redo, bottom, numButtons };

    juce::TextButton& getButton (ButtonIndex index) noexcept { return buttons[(size_t) index]; }
    juce::Label& getProductLabel() noexcept { return productLabel; }
    juce::Label& getMakerLabel() noexcept { return makerLabel; }

private:
    void setUpButton (juce::TextButton& button);
    void setUpLabel (juce::Label& label, const juce::String& text);
    void runCommand (int commandId);

    SpinLockedShared<KovaCLAF_PresetButton2> buttonLook;
    SpinLockedShared<KovaCLAF_MenuLabel> labelLook;
    juce::Array<juce::Rectangle<int>> layoutRects;
    juce::Rectangle<int> productLabelRect, makerLabelRect;
    juce::Value presetNameValue;
    std::array<juce::TextButton, numButtons> buttons;
    juce::Label productLabel, makerLabel;
    juce::ValueTree uiStateTree;
    juce::Component::SafePointer<juce::CallOutBox> saveQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStrata2_MenuPanel)
};

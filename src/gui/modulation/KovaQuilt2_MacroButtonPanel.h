#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/modulation/DraggableItemBase.h"
#include "gui/modulation/MomentaryButton.h"
#include "gui/kit/ParameterAttachments.h"

/** One switch macro: a button on "mod_macro" + (index + 5) with its caption and the drag item
    "Macro" + (index + 5). [message thread] */
class KovaQuilt2_MacroButtonUnit : public KovaStrata2_GuiBase
{
public:
    explicit KovaQuilt2_MacroButtonUnit (int index);
    ~KovaQuilt2_MacroButtonUnit() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    MomentaryButton& getButton() noexcept { return button; }
    juce::Label& getLabel() noexcept { return label; }
    DraggableItemBase& getDragItem() noexcept { return dragItem; }

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpinLockedShared<KovaCLAF_MacroButton> buttonLook;
    SpinLockedShared<KovaCLAF_MacroButtonLabel> labelLook;
    const int index;
    DraggableItemBase dragItem;
    MomentaryButton button;
    juce::Label label;
    std::unique_ptr<KovaButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MacroButtonUnit)
};

/** The four switch macros "Macro5".."Macro8". Each button's mode (momentary or toggle) is kept
    in the uistate tree as "macrobutton_mode1".."4" (0 momentary, anything else toggle), so it
    travels with the project and presets. [message thread] */
class KovaQuilt2_MacroButtonPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numButtons = 4;

    explicit KovaQuilt2_MacroButtonPanel (juce::ValueTree uiState);

    void attach (juce::AudioProcessorValueTreeState& state);

    /** Reads the four modes from the tree (a missing or non-numeric property is momentary); the
        button states stay. Nothing happens with an invalid tree. */
    void loadButtonModes();

    /** Stores button index's mode: 0 momentary, 1 toggle. Nothing happens with an invalid tree. */
    void storeButtonMode (int index, bool momentary);

    /** The mode of macro button k, 1..4, as stored: 0 momentary, 1 toggle (0 for any other k). */
    int getButtonMode (int k) const noexcept;

    KovaQuilt2_MacroButtonUnit& getUnit (int i) { return *units[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<std::unique_ptr<KovaQuilt2_MacroButtonUnit>, numButtons> units;
    juce::ValueTree uiStateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MacroButtonPanel)
};

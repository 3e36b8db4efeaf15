#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaMod_RndRstButton.h"
#include "gui/kit/ParameterAttachments.h"

/** The bottom strip of the step-LFO editor: preset-menu button, speed, window Start and Size,
    Swing, the rate-mode toggle, a randomize / clear pair per row and the shift arrows. The actions
    go to the enclosing frame (a KovaStepLfo_ControlTarget); the "numbsliders" tree carries the
    values in presets and on the clipboard. [message thread] */
class KovaStepLfo_ControlPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numRows = 4;

    KovaStepLfo_ControlPanel();
    ~KovaStepLfo_ControlPanel() override;

    /** The 25 speed texts; item id = choice + 1. */
    static juce::StringArray getSpeedNames();

    /** Binds the five controls; each then takes its parameter id as its component ID. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& startId, const juce::String& sizeId,
                 const juce::String& spdId, const juce::String& stepratemodeId, const juce::String& swgId);

    /** Refreshes the "numbsliders" tree from the controls (creating it first when invalid). */
    void writeState();
    /** Takes the tree and, when valid, sets the controls from it; unusable properties read as the defaults. */
    void readState (const juce::ValueTree& tree);
    /** A fresh "numbsliders" tree with the five defaults, which becomes the member tree. */
    juce::ValueTree createStateTree();
    juce::ValueTree getStateTree() const { return stateTree; }

    juce::Slider& getStartBox() noexcept { return start; }
    juce::Slider& getSizeBox() noexcept { return size; }
    juce::Slider& getSwingBox() noexcept { return swing; }
    KovaComboBox& getSpeedMenu() noexcept { return speed; }
    juce::TextButton& getRateModeToggle() noexcept { return rateMode; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    /** 0 "<", 1 ">". */
    juce::TextButton& getArrow (int k) noexcept { return arrows[(size_t) k]; }
    KovaMod_RndRstButton& getPair (int rowIndex) noexcept { return pairs[(size_t) rowIndex]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override;

private:
    void setupBox (juce::Slider&, const juce::String& name, const juce::String& id, const juce::String& tooltip);
    void setupButtons();

    SpinLockedShared<KovaMod2_CLAF_FlatPushButton> arrowLook;
    SpinLockedShared<KovaMod2_CLAF_FlatMenu> menuLook;
    SpinLockedShared<KovaMod2_CLAF_MenuButton> menuButtonLook;
    SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider2> boxLook;
    SpinLockedShared<KovaMod2_CLAF_StepRateModeButton> rateModeLook;

    juce::ValueTree stateTree;
    juce::Slider start, size, swing;
    KovaComboBox speed { "Speed: Sets the running speed of the step sequencer" };
    std::array<juce::TextButton, 2> arrows;
    juce::TextButton rateMode, menuButton;
    std::array<KovaMod_RndRstButton, numRows> pairs;

    juce::Rectangle<int> speedCaption, modeCaption;
    std::array<juce::Rectangle<int>, numRows> rowCaptions;

    juce::OwnedArray<KovaSliderAttachment> sliderAttachments;
    std::unique_ptr<KovaComboBoxAttachment> speedAttachment;
    std::unique_ptr<KovaButtonAttachment> rateModeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_ControlPanel)
};

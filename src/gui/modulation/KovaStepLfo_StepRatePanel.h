#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/modulation/KovaStepLfo_ControlTarget.h"
#include "gui/kit/ParameterAttachments.h"

/** The step LFO's rate row: per step a note-value menu (rate mode 1, "Slave" = no rate of its
    own) and a 0..1 number box (rate mode 2). Both sets stay bound; the mode only picks the set
    that shows. Its columns follow the step row's cells. [message thread] */
class KovaStepLfo_StepRatePanel : public KovaStrata2_GuiBase,
                                  public juce::SettableTooltipClient
{
public:
    static constexpr int numSteps = KovaStepLfo_ControlTarget::numSteps;

    KovaStepLfo_StepRatePanel();
    ~KovaStepLfo_StepRatePanel() override;

    /** The 26 menu texts; item index = parameter value, item id = index + 1. */
    static juce::StringArray getRateNames();

    /** Menu i binds to menuId + (i + 1), box i to boxId + (i + 1); each takes that id as its component ID. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& menuId, const juce::String& boxId);

    /** Shows the menus in mode 0 and the number boxes in mode 1. */
    void applyRateMode();
    /** Stores the mode (1 when mode2, else 0) and applies it when it changed. */
    void setRateMode (int mode);
    int getRateMode() const noexcept { return rateMode; }

    /** Refreshes the "steprate" tree from the controls (creating it first when invalid). */
    void writeState();
    /** Takes the tree and, when valid, sets every step from it; unusable properties read as the defaults. */
    void readState (const juce::ValueTree& tree);
    /** A fresh "steprate" tree with the defaults, which becomes the member tree. */
    juce::ValueTree createStateTree();
    juce::ValueTree getStateTree() const { return stateTree; }

    KovaComboBox& getMenu (int step) noexcept { return rateMenus[(size_t) step]; }
    juce::Slider& getBox (int step) noexcept { return rateBoxes[(size_t) step]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshColours() override;

private:
    void setupMenu (KovaComboBox&);
    void setupBox (juce::Slider&);

    SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider2> boxLook;
    SpinLockedShared<KovaMod2_CLAF_StepLfoFlatMenu> menuLook;

    int rateMode = 0;
    std::array<KovaComboBox, numSteps> rateMenus;
    std::array<juce::Slider, numSteps> rateBoxes;
    juce::OwnedArray<KovaComboBoxAttachment> menuAttachments;
    juce::OwnedArray<KovaSliderAttachment> boxAttachments;
    juce::ValueTree stateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_StepRatePanel)
};

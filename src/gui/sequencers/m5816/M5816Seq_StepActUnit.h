#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/ParameterAttachments.h"
#include "gui/sequencers/m5816/SubStepPicture.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** One M5816 step's action: the caption "Count /n" or "Count xn" over a picture of its
    sub-steps. Its step-count box and seven toggles are never children: they hold the step's state
    and bindings, and the unit draws from them. A press opens the step-action editor in a call-out
    inside the editor. A burst of changes is redrawn once, 100 ms after the last. [message thread] */
class M5816Seq_StepActUnit : public KovaStrata2_GuiBase
{
public:
    class StepActPopupWndw;

    explicit M5816Seq_StepActUnit (int stepIndex);
    ~M5816Seq_StepActUnit() override;

    /** Binds the box to "m5816_scount" + n and the toggles to "m5816_step" + n + "_subonoff" k
        and "_subconnect" k (n = index + 1), adding to any earlier bindings. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, int index);

    /** Outline, caption and picture areas, cells, and the picture itself. */
    void layoutUnit();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;
    void applyColourScheme() override;

    KovaComboBox& getCountBox() noexcept { return countBox; }
    juce::TextButton& getSubStepButton (int k) noexcept { return subStepButtons[(size_t) k]; }
    juce::TextButton& getJoinButton (int k) noexcept { return joinButtons[(size_t) k]; }
    int getCountIndex() const { return substeps::countIndexOf (countBox.getSelectedId()); }
    juce::String getCaption() const { return substeps::captionFor (getCountIndex()); }
    substeps::States getStates() const;
    const juce::Array<juce::Rectangle<float>>& getCells() const noexcept { return cells; }
    juce::Image getSubStepImage() const { return subStepImage; }
    juce::Rectangle<int> getPopupSize() const noexcept { return popupSize; }
    StepActPopupWndw* getOpenPopup() const noexcept;

    const int stepIndex;

private:
    juce::Rectangle<int> captionArea, popupSize;
    juce::Rectangle<float> subStepArea;
    juce::Path outline;
    juce::Array<juce::Rectangle<float>> cells;
    juce::Image subStepImage;
    KovaComboBox countBox;
    std::array<juce::TextButton, substeps::maxSubSteps> subStepButtons;
    std::array<juce::TextButton, substeps::maxJoins> joinButtons;
    std::vector<std::unique_ptr<KovaComboBoxAttachment>> boxAttachments;
    std::vector<std::unique_ptr<KovaButtonAttachment>> buttonAttachments;
    juce::Component::SafePointer<juce::Component> openPopup;
    juce::CriticalSection unitLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (M5816Seq_StepActUnit)
};

/** The M5816 step-action row: one unit per step on the owner's columns. Its shift carries every
    unit's count and toggles one place along. [message thread] */
class M5816Seq_StepAct16Panel : public StepRowBase
{
public:
    M5816Seq_StepAct16Panel();

    /** One place left (0) or right (any other value): count (re-selected asynchronously) and the
        seven toggles (with click and state notifications); each unit is drawn again at once. */
    void shiftSteps (int direction);

    void resized() override;
    void applyColourScheme() override;

    M5816Seq_StepActUnit& getUnit (int i) { return *units[i]; }

private:
    juce::OwnedArray<M5816Seq_StepActUnit> units;
    juce::CriticalSection rowLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (M5816Seq_StepAct16Panel)
};

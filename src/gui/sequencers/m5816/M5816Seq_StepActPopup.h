#pragma once

#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/sequencers/m5816/M5816Seq_StepActUnit.h"
#include "gui/kit/ParameterAttachments.h"

/** The editor of one M5816 step's action, shown in a call-out next to its unit: the step count,
    a preview strip of the sub-steps, one toggle per sub-step and one "connect" between
    neighbours. It binds to the unit's ids and redraws the unit while open and when it closes.
    The unit may go first (the editor closing under an open call-out): it then takes the popup's
    bindings and dismisses it, and the popup leaves it alone. [message thread] */
class M5816Seq_StepActUnit::StepActPopupWndw : public KovaStrata2_GuiBase
{
public:
    StepActPopupWndw (int scheme, M5816Seq_StepActUnit& owner);
    ~StepActPopupWndw() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int index);

    /** Drops the bindings and the unit, then asks the enclosing call-out to close. */
    void releaseOwner();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    juce::Label& getCaption() noexcept { return caption; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    KovaComboBox& getCountBox() noexcept { return countBox; }
    juce::TextButton& getSubStepButton (int k) noexcept { return subStepButtons[(size_t) k]; }
    juce::TextButton& getJoinButton (int k) noexcept { return joinButtons[(size_t) k]; }
    juce::Image getPreview() const;
    bool hasBindings() const noexcept { return ! (boxAttachments.empty() && buttonAttachments.empty()); }
    M5816Seq_StepActUnit* getOwner() const noexcept { return owner.getComponent(); }

private:
    void refreshOwner();
    void renderPreview (juce::Array<juce::Rectangle<float>> cellsCopy, substeps::States states);

    SpinLockedShared<KovaCLAF_ParamLabel> paramLabelLaf;
    SpinLockedShared<KovaCLAF_SeqStepMenu> stepMenuLaf;
    SpinLockedShared<KovaCLAF_StepActButton> stepActLaf;
    SpinLockedShared<KovaCLAF_CloseButton> closeLaf;
    juce::Array<juce::Rectangle<float>> cells;
    juce::Rectangle<int> strip;
    juce::Image preview;
    juce::Label caption;
    juce::TextButton closeButton;
    KovaComboBox countBox;
    std::array<juce::TextButton, substeps::maxSubSteps> subStepButtons;
    std::array<juce::TextButton, substeps::maxJoins> joinButtons;
    juce::Component::SafePointer<M5816Seq_StepActUnit> owner;
    std::vector<std::unique_ptr<KovaComboBoxAttachment>> boxAttachments;
    std::vector<std::unique_ptr<KovaButtonAttachment>> buttonAttachments;
    juce::CriticalSection popupLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepActPopupWndw)
};

#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"

/** The "Midi Map" page: what the key maps do, a summary of the three stored ranges, and the
    button that opens the "Midi Input Map" window. The summaries are rendered after the tree
    changes, in an asynchronous update, and paint only draws them. [message thread] */
class KovaQuilt2_MidiMapMainPanel : public KovaStrata2_GuiBase,
                                    private juce::ValueTree::Listener
{
public:
    explicit KovaQuilt2_MidiMapMainPanel (juce::ValueTree midiMapState);
    ~KovaQuilt2_MidiMapMainPanel() override;

    /** Renders the three summaries into the cached image. */
    void paintKeySummaries();

    /** The summary texts: transpose, snapshot, trigger ("--------" for no key). */
    juce::StringArray getSummaryTexts() const;

    juce::Label& getExplanationLabel() noexcept { return explanationLabel; }
    juce::TextButton& getMapEditorButton() noexcept { return mapEditorButton; }
    juce::Rectangle<int> getSummaryArea() const noexcept { return summaryArea; }
    const juce::Image& getSummaryImage() const noexcept { return summaryImage; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    SpinLockedShared<KovaCLAF_SnapButtonLabel> labelLaf;
    SpinLockedShared<KovaCLAF_MultilineLabel> multilineLaf;
    SpinLockedShared<KovaCLAF_MidiMapButton> buttonLaf;
    juce::Rectangle<int> summaryArea;
    juce::Array<juce::Rectangle<int>> summaryBoxes;
    juce::Label titleLabel, explanationLabel;
    juce::TextButton mapEditorButton;
    juce::Image summaryImage;
    const std::array<juce::Identifier, 3> propertyNames { "midimap_tp", "midimap_snap", "midimap_trig" };
    juce::ValueTree midiMapTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MidiMapMainPanel)
};

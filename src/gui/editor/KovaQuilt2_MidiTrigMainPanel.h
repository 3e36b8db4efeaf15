#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/MidiTrigModeButton.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/ParameterAttachments.h"

/** The "Trig Mode" page: the MIDI trigger switch, its three modes explained, and the name of the
    trigger key chosen in the map window. [message thread] */
class KovaQuilt2_MidiTrigMainPanel : public KovaStrata2_GuiBase,
                                     private juce::ValueTree::Listener
{
public:
    explicit KovaQuilt2_MidiTrigMainPanel (juce::ValueTree midiMapState);
    ~KovaQuilt2_MidiTrigMainPanel() override;

    /** Binds the switch and the mode selector; call once, before the bounds. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Names the trigger key, or "--" when the map has none. */
    void updateTrigKeyText();

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getCaptionLabel() noexcept { return captionLabel; }
    juce::Label& getNoteLabel() noexcept { return noteLabel; }
    juce::Label& getDescriptionLabel (int i) noexcept { return descriptionLabels[(size_t) i]; }
    juce::TextButton& getPowerToggle() noexcept { return powerToggle; }
    MidiTrigModeButton& getModeSelector() noexcept { return modeSelector; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    SpinLockedShared<KovaCLAF_SnapButtonLabel> labelLaf;
    SpinLockedShared<KovaCLAF_EuclidPowerButton> powerLaf;
    SpinLockedShared<KovaCLAF_MidiTrigLabel> descriptionLaf;
    juce::Label titleLabel, captionLabel, noteLabel;
    juce::TextButton powerToggle;
    MidiTrigModeButton modeSelector;
    std::array<juce::Label, 3> descriptionLabels;
    std::unique_ptr<KovaButtonAttachment> powerAttachment;
    juce::ValueTree midiMapTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MidiTrigMainPanel)
};

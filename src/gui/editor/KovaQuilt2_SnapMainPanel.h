#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/KovaQuilt2_SnapChainerMainPanel.h"
#include "gui/editor/SnapshotButton.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/ParameterAttachments.h"

/** The "Snap" page: the snapshot buttons, the MIDI-key switch with the keys it listens to, and the
    snapshot chainer. [message thread] */
class KovaQuilt2_SnapMainPanel : public KovaStrata2_GuiBase,
                                 private juce::ValueTree::Listener
{
public:
    /** position: the engine's chainer position Value; midiMapState: the processor's key maps. */
    KovaQuilt2_SnapMainPanel (juce::Value& position, juce::ValueTree midiMapState);
    ~KovaQuilt2_SnapMainPanel() override;

    /** Binds the buttons, the chainer and the switch; call once, before the bounds. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Names the twelve snapshot keys, or "--------" when the map has none. */
    void updateSnapKeyText();

    SnapshotButton& getSnapshotButtons() noexcept { return snapshotButtons; }
    KovaQuilt2_SnapChainerMainPanel& getChainerPanel() noexcept { return chainerPanel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getKeyLabel() noexcept { return keyLabel; }
    juce::TextButton& getMidiCtrlToggle() noexcept { return midiCtrlToggle; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    SpinLockedShared<KovaCLAF_SnapButtonLabel> labelLaf;
    SpinLockedShared<KovaCLAF_MidiCtrlButton> toggleLaf;
    SnapshotButton snapshotButtons;
    juce::Label titleLabel, keyLabel;
    juce::TextButton midiCtrlToggle;
    KovaQuilt2_SnapChainerMainPanel chainerPanel;
    juce::ValueTree midiMapTree;
    std::unique_ptr<KovaButtonAttachment> toggleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_SnapMainPanel)
};

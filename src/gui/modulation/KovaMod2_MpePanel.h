#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/modulation/KovaMPE_PresetMenuHandler.h"
#include "gui/kit/ParameterAttachments.h"

/** The "MPE" tab of a unit editor: the envelope with its play position, the loop speed (free in
    Hz, or synced to the host tempo with "Sync"), randomise "R", clear "C", shift "<" ">", and the
    preset bar. It answers the record's randomise trigger and stores the envelope's points with
    the preset name and path into the record. [message thread] */
class KovaMod2_MpePanel : public KovaMPE_PresetMenuHandler,
                          public KovaStrata2_GuiBase
{
public:
    explicit KovaMod2_MpePanel (MpeEnvParams* record);
    ~KovaMod2_MpePanel() override;

    /** Binds the loop-speed controls to "mod" + N + "_mpenv_frate", "_mpenv_srate" and "_mpenv_sync". */
    void attach (juce::AudioProcessorValueTreeState& state, int unitIndex);

    /** Writes the points, "presetname" and "loadedpresetpath" into the record's points tree when
        the points were edited or the name or path changed since the last store. */
    void storeEnvelopeState();

    /** Shows the preset menu at the bar's "Preset" button; the choice is carried out when the
        menu closes. */
    void showPresetMenu (juce::Button& presetButton);

    MpeEnvParams* getRecord() const noexcept { return record; }
    KovaMPE_EnvPointsControlField& getEnvPointsField() noexcept { return envPanel.getField(); }
    KovaMPE_EnvPanel& getEnvPanel() noexcept { return envPanel; }
    KovaMPE_PresetPanel& getPresetBar() noexcept { return presetBar; }
    juce::ComboBox& getSyncedSpeedMenu() noexcept { return syncedSpeed; }
    juce::Slider& getFreeSpeedBox() noexcept { return freeSpeed; }
    juce::TextButton& getSyncToggle() noexcept { return syncToggle; }
    juce::Label& getSpeedLabel() noexcept { return speedLabel; }
    juce::TextButton& getEditButton (int i) noexcept { return *editButtons[(size_t) i]; }

    enum { randomise, clear, shiftLeft, shiftRight };

    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override { triggerAsyncUpdate(); }
    void connectHook() override { envPanel.connectHook(); }

protected:
    juce::Component& getPresetOwner() override { return *this; }

private:
    void stepPreset (bool next);
    void setupEditButton (juce::TextButton&, const juce::String& text, const juce::String& id, const juce::String& tooltip);
    void setupSyncedMenu();
    void setupFreeBox();
    void setupSpeedLabel();
    void setupSyncToggle();
    void showSpeedControlForSync();

    MpeEnvParams* const record;
    SpinLockedShared<KovaMod2_CLAF_PresetButton> presetButtonLook;
    SpinLockedShared<KovaMod2_CLAF_ParamLabel> labelLook;
    juce::ValueTree storedTree;
    juce::String storedName, storedPath;
    std::array<std::unique_ptr<juce::TextButton>, 4> editButtons;
    juce::Label speedLabel;
    juce::OwnedArray<KovaSliderAttachment> sliderAttachments;
    juce::OwnedArray<KovaComboBoxAttachment> comboAttachments;
    juce::OwnedArray<KovaButtonAttachment> buttonAttachments;
    juce::Value trigger;

    juce::Rectangle<int> envArea, labelArea, speedArea, syncArea, presetArea;
    std::array<juce::Rectangle<int>, 4> buttonAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMod2_MpePanel)
};

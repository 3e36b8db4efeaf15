#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaSah_WaveDispPanel.h"
#include "gui/kit/ParameterAttachments.h"

/** The "S&H" tab of a unit editor: the output trace on the left; the source signal (waveform,
    phase, rate and its sync) and the sampling (rate, sync, smooth) on the right. [message thread] */
class KovaMod_SahPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaMod_SahPanel (SahParams* record);
    ~KovaMod_SahPanel() override;

    /** Binds the controls to "mod" + (unitIndex + 1) + "_sah_..."; ids the state lacks stay unbound. */
    void attach (juce::AudioProcessorValueTreeState& state, int unitIndex);

    /** "Noise" has no phase, rate or sync of its own: those controls hide (their labels stay). */
    void updateSourceControls();
    /** Rate box k (0 source, 1 sampling) shows a division when its Sync is on, Hz when off. */
    void updateRateSuffix (int k);

    enum Label { waveformLabel, phaseLabel, rateLabel, sourceSyncLabel, samplingRateLabel, sampleSyncLabel, smoothLabel, numLabels };

    KovaSah_WaveDispPanel& getDisplay() noexcept { return display; }
    KovaComboBox& getWaveform() noexcept { return waveform; }
    juce::Slider& getPhase() noexcept { return phase; }
    juce::Slider& getRate() noexcept { return rate; }
    juce::Slider& getSampleRate() noexcept { return sampleRate; }
    juce::Slider& getSmooth() noexcept { return smooth; }
    juce::TextButton& getSourceSync() noexcept { return sourceSync; }
    juce::TextButton& getSampleSync() noexcept { return sampleSync; }
    juce::Label& getLabel (int i) noexcept { return labels[(size_t) i]; }
    juce::Label& getGroupTitle (int i) noexcept { return groupTitles[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void connectHook() override { display.connectHook(); }

private:
    void setupBox (juce::Slider&, const juce::String& name, const juce::String& tooltip);
    void setupSync (juce::TextButton&, int k);
    void setupLabel (juce::Label&, const juce::String& text);

    SpinLockedShared<KovaMod2_CLAF_FlatButton> toggleLook;
    SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider> boxLook;
    SpinLockedShared<KovaMod2_CLAF_ParamLabel> labelLook;
    SpinLockedShared<KovaMod2_CLAF_FlatMenu> menuLook;
    SpinLockedShared<KovaMod2_CLAF_SectionLabel> titleLook;

    juce::Rectangle<int> displayBounds;
    std::array<juce::Rectangle<int>, numLabels> labelBounds, controlBounds;
    std::array<juce::Rectangle<int>, 2> titleBounds;

    KovaSah_WaveDispPanel display;
    juce::Slider phase, rate, sampleRate;
    juce::TextButton sourceSync, sampleSync;
    KovaComboBox waveform { "Speed: Sets the source waveform" };
    juce::Slider smooth;
    const juce::Colour panelColour;
    std::array<juce::Label, numLabels> labels;
    std::array<juce::Label, 2> groupTitles;

    juce::OwnedArray<KovaSliderAttachment> sliderAttachments;
    juce::OwnedArray<KovaButtonAttachment> buttonAttachments;
    juce::OwnedArray<KovaComboBoxAttachment> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMod_SahPanel)
};

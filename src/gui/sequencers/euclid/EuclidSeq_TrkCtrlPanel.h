#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/kit/laf/KovaCLAF_StepKnobs.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/steps/RndStripParts.h"

/** One Euclid track's strip: power, the Steps, Pulse, Rotate, Pitch, Velo and Gate knobs (and an
    Acc knob that gets no place), on tracks 2 to 4 a pitch-shift knob and a relative-pitch toggle,
    the "Mod Range" choice and an "R" button. Its Steps, Pulse and Rotate make the track's
    pattern for the display. [message thread] */
class EuclidSeq_TrkCtrlPanel : public KovaStrata2_GuiBase
{
public:
    /** The "R" button, as on the step sequencers' random strips. */
    using KovaRndRstButton = rndstrip::KovaRndRstButton;

    enum KnobIndex { stepsKnob, pulseKnob, rotateKnob, pitchKnob, veloKnob, gateKnob, accKnob, numKnobs };

    explicit EuclidSeq_TrkCtrlPanel (int track);
    ~EuclidSeq_TrkCtrlPanel() override;

    /** Binds track N's ids (N = track + 1), installs the value texts and the pattern and power
        actions, and hands the display the current pattern and power state. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** The pattern of the Steps, Pulse and Rotate knobs to the enclosing panel's display. */
    void updateRhythm();

    /** kind 0 the Velo knob, 1 the Gate knob: enabled when value is 1. */
    void setGlobalStepKnobEnabled (int kind, int value);

    /** The note the Pitch value x plays through the main panel's display scale, by name. */
    juce::String pitchValueText (double value) const;

    /** Bjorklund's pattern of k pulses over n steps (count and remainder form), 1 = pulse. */
    static std::vector<int> computeEuclideanPattern (int n, int k);

    /** The track pattern of the knob values: step count s + 1, pulses min (s, k) + 1, shortcuts,
        Bjorklund, turned to start on a pulse, then rotated right by r mod steps. */
    static std::vector<int> patternFor (double steps, double pulses, double rotate);

    /** -1 Pro Tools, Sonar and Cakewalk, REAPER; 0 FL Studio; -2 any other host. */
    static int octaveOffsetFor (juce::PluginHostType::HostType host) noexcept;
    /** Note 0..127 by name: "-" before the letter for a negative octave ("-C2"). */
    static juce::StringArray makeNoteNames (int octaveOffset);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    KovaModulatableKnob& getKnob (int i) noexcept { return knobs[(size_t) i]; }
    KovaModulatableKnob& getPitchShiftKnob() noexcept { return pitchShiftKnob; }
    juce::TextButton& getPowerButton() noexcept { return powerButton; }
    juce::TextButton& getRelativeButton() noexcept { return relativeButton; }
    juce::Label& getModRangeLabel() noexcept { return modRangeLabel; }
    KovaComboBox& getModRangeCombo() noexcept { return modRangeCombo; }
    KovaRndRstButton& getRndButton() noexcept { return rndButton; }
    const juce::StringArray& getNoteNames() const noexcept { return noteNames; }

    const int track;

private:
    void setupTrackKnob (KovaModulatableKnob& knob, const juce::String& name, const juce::String& tooltip, float defaultValue);
    void installValueTexts();
    void showPitchOrShift();
    void renderBackground();
    juce::Colour trackColour() const;

    /** The up-down cursor every knob of every strip shares. It goes with the last strip, while
        the windowing system that frees it is still there (a static would outlive it). */
    struct KnobCursor
    {
        const juce::MouseCursor cursor { juce::MouseCursor::UpDownResizeCursor };
    };

    SpinLockedShared<KnobCursor> knobCursor;
    SpinLockedShared<KovaCLAF_EuclidPowerButton> powerLaf;
    SpinLockedShared<KovaCLAF_SeqCtrlKnob> knobLaf;
    SpinLockedShared<KovaCLAF_EuclidModRangeLabel> modRangeLaf;
    SpinLockedShared<KovaCLAF_SeqStepMenu> stepMenuLaf;
    SpinLockedShared<KovaCLAF_RcButton2> rcLaf;
    SpinLockedShared<KovaCLAF_PitchRelativeButton> relativeLaf;
    juce::TextButton powerButton;
    std::array<KovaModulatableKnob, numKnobs> knobs;
    KovaModulatableKnob pitchShiftKnob;
    juce::Label modRangeLabel;
    KovaComboBox modRangeCombo;
    KovaRndRstButton rndButton;
    juce::TextButton relativeButton;
    juce::StringArray noteNames;
    std::unique_ptr<KovaButtonAttachment> powerAttachment, relativeAttachment;
    std::unique_ptr<KovaComboBoxAttachment> comboAttachment;
    juce::Image backgroundImage;
    juce::CriticalSection stripLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EuclidSeq_TrkCtrlPanel)
};

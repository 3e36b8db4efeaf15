#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/kit/laf/KovaCLAF_StepKnobs.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"

/** A Dark step's LED: a flat bar, light while the engine plays the step. [message thread] */
class StepLed : public juce::Component
{
public:
    static constexpr juce::uint32 offColour = 0xFF292929, onColour = 0xFFDDDDDD;

    StepLed();

    void setLit (bool on);
    bool isLit() const noexcept { return lit; }

    void paint (juce::Graphics&) override;

private:
    bool lit = false;
};

/** Two columns of three radio buttons: the trigger state ("On", "Off", "Skip") and the flow mode
    ("Cont", "Jump", "Stop"). Each column stores its choice 0..2 in a hidden slider that carries
    the binding; a slider change lights its button without a click. [message thread] */
class DarkSeq_StepButton : public KovaStrata2_GuiBase
{
public:
    static constexpr int numButtons = 6;

    DarkSeq_StepButton();
    ~DarkSeq_StepButton() override;

    /** Binds A to "darkseq_buttona" + n and B to "darkseq_buttonb" + n (n = index + 1), then
        lights the buttons of their values. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, int index);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    juce::TextButton& getButton (int i) noexcept { return buttons[(size_t) i]; }
    /** 0: the trigger state, 1: the flow mode. */
    juce::Slider& getHiddenSlider (int column) noexcept { return column == 0 ? sliderA : sliderB; }

private:
    void lightFrom (int column);

    SpinLockedShared<KovaCLAF_StepButton2> stepButtonLaf;
    std::array<juce::TextButton, numButtons> buttons;
    juce::Slider sliderA, sliderB;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkSeq_StepButton)
};

/** One Dark step: its number, LED, pitch knob with the played note's name, lock toggle and the
    two state columns. [message thread] */
class DarkSeq_StepUnit : public KovaStrata2_GuiBase
{
public:
    DarkSeq_StepUnit();
    ~DarkSeq_StepUnit() override;

    /** Pitch (with slots), the two columns and the lock of step index + 1; the note name follows
        the pitch from now on. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, int index);

    /** The step this unit edits, 0..15; its label shows index + 1. */
    void setStepIndex (int index);
    int getStepIndex() const noexcept { return stepIndex; }

    void setLedLit (bool on) { led.setLit (on); }

    /** The name of floor ((range + 1) x pitch x 12 + 0.9999), within 0..60, through the display
        scale; the range is the enclosing Dark panel's (0 outside one). */
    void updateNoteLabel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    StepLed& getLed() noexcept { return led; }
    KovaModulatableKnob& getPitchKnob() noexcept { return pitchKnob; }
    juce::Label& getNoteLabel() noexcept { return noteLabel; }
    juce::Label& getNumberLabel() noexcept { return numberLabel; }
    juce::TextButton& getLockButton() noexcept { return lockButton; }
    DarkSeq_StepButton& getStepButtons() noexcept { return stepButtons; }

private:
    SpinLockedShared<KovaCLAF_NoLabelKnob> knobLaf;
    SpinLockedShared<KovaCLAF_StepLabel> stepLabelLaf;
    SpinLockedShared<KovaCLAF_LockButton2> lockLaf;
    int stepIndex = 0;
    StepLed led;
    KovaModulatableKnob pitchKnob;
    juce::Label noteLabel, numberLabel;
    DarkSeq_StepButton stepButtons;
    juce::TextButton lockButton;
    std::unique_ptr<KovaButtonAttachment> lockAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkSeq_StepUnit)
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/midifx/DdMidiFileItem.h"
#include "gui/midifx/RecLengKnob.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/OneShotTimer.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/ParameterAttachments.h"

class MidiRecData;

/** The "Midi Recorder" panel: arms the recorder, sets the take's length in bars and, once a take
    is ready, shows the icon from which it is dragged out as a MIDI file. It writes only the armed
    flag; the armed and take-ready flags and the recording Value it follows are the recorder's.
    Construct, attachParameters, then set the bounds. [message thread] */
class KovaQuilt2_RecorderPanel : public KovaStrata2_GuiBase,
                                 public juce::DragAndDropContainer
{
public:
    explicit KovaQuilt2_RecorderPanel (MidiRecData& recorderData);
    ~KovaQuilt2_RecorderPanel() override;

    /** Binds the length knob to "record_leng", replacing any earlier binding, and sets its text. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override { layoutChildren(); }
    void layoutChildren() override;

    /** Timer 0 follows the armed flag until it falls, then shows what the take left. */
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    /** Puts every child back in its order, hides the icon and hint, and lays the panel out. */
    void showControls();

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getLengthLabel() noexcept { return lengthLabel; }
    juce::Label& getHintLabel() noexcept { return hintLabel; }
    juce::TextButton& getRecordButton() noexcept { return recordButton; }
    RecLengKnob& getLengthKnob() noexcept { return lengthKnob; }
    DdMidiFileItem& getDragItem() noexcept { return dragItem; }

    static constexpr int armTimer = 0;
    static constexpr int armPollMs = 300;
    static constexpr int startDelayMs = 1000;

private:
    void setUpLabel (juce::Label& label, const juce::String& text, float fontSize, const juce::String& fontFace);
    void setUpRecordButton();
    void setUpLengthKnob();
    void runDelayedStart();
    int readRecordingValue() const;
    void showTake (bool shouldShow);

    SpinLockedShared<KovaCLAF_SecLabel4> labelLook;
    SpinLockedShared<KovaCLAF_RecButton> recordButtonLook;
    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLook;

    juce::Label titleLabel, lengthLabel, hintLabel;
    juce::TextButton recordButton;
    RecLengKnob lengthKnob;
    DdMidiFileItem dragItem { "midifile", juce::Colour (0xffdddddd) };

    juce::Value recordingValue;
    MidiRecData* data;
    std::unique_ptr<KovaSliderAttachment> lengthAttachment;
    OneShotTimer delayedStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_RecorderPanel)
};

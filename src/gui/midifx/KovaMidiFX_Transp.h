#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxTranspData;

/** Two octaves of keys (semitones 0..24) that show and set the transpose amount (semitone - 12):
    at most one key is on. [message thread] */
class myMidiKeyComp2 : public juce::Component
{
public:
    class keyButton : public juce::TextButton
    {
    public:
        keyButton() = default;

        /** 0 the key colour, 1 the on colour, 2 the background colour. */
        void setKeyColour (int kind, juce::Colour colour);
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        bool isWhite = true;
        int semitone = 0;

    private:
        std::array<juce::Colour, 3> colours { juce::Colour (0xff151515), juce::Colour (0xffcccccc), juce::Colour (0xff000000) };
    };

    myMidiKeyComp2();
    ~myMidiKeyComp2() override;

    void setBackgroundColour (juce::Colour);
    /** The key of semitone 0..24. */
    keyButton& getKey (int semitone);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numKeys = 25;
    static constexpr int radioGroup = 1000;

private:
    SpinLockedShared<ThemePalette> palette;
    std::array<keyButton, 15> whiteKeys;
    std::array<keyButton, 10> blackKeys;
    juce::Colour backgroundColour { 0xff606060 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp2)
};

/** The transpose unit: the knob "TP" (-12..12 semitones) with its read-out, the keyboard that
    follows and sets it, and "MidiCtrl", which lets input keys set it, with their range. [message thread] */
class KovaMidiFX_Transp : public KovaMidiFxPanelBase,
                          private juce::ValueTree::Listener
{
public:
    KovaMidiFX_Transp (MidiFxTranspData& data, juce::ValueTree midiMapTree);
    ~KovaMidiFX_Transp() override;

    void attachTranspUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    /** The key range text from "midimap_tp": "C3 to C5", or "--------" without a range. */
    void updateKeyRangeText();
    /** Sets the amount from a key: semitone - 12, limited to -12..12. */
    void setAmountFromKey (int semitone);

    KovaModulatableKnob& getKnob() noexcept { return transpKnob; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    myMidiKeyComp2& getKeyboard() noexcept { return keyboard; }
    juce::TextButton& getMidiCtrlButton() noexcept { return midiCtrlButton; }
    juce::Label& getKeyRangeLabel() noexcept { return keyRangeLabel; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { updateKeyRangeText(); }

    SpinLockedShared<KovaCLAF_TpLabel> tpLabelLaf;
    SpinLockedShared<KovaCLAF_MidiCtrlButton> midiCtrlLaf;
    SpinLockedShared<KovaCLAF_SnapButtonLabel> rangeLabelLaf;
    KovaModulatableKnob transpKnob;
    juce::Label valueLabel;
    myMidiKeyComp2 keyboard;
    juce::Path backdropPath;
    juce::ValueTree midiMapTree;
    juce::TextButton midiCtrlButton { "MidiCtrl" };
    juce::Label keyRangeLabel;
    std::unique_ptr<KovaButtonAttachment> midiCtrlAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Transp)
};

#pragma once

#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxNoteChanceData;

/** One octave of twelve toggle keys, the target pitch classes of the note chance effect; key s
    (0 = C .. 11 = B) is bound to "fx_chance_tarkey" + (s + 1). [message thread] */
class myMidiKeyComp : public juce::Component
{
public:
    class keyButton : public juce::TextButton
    {
    public:
        keyButton() = default;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        bool isWhite = true;
        int semitone = 0;
        juce::Colour offColour { 0xff202020 }, onColour { 0xffdddddd }, keyBackground { 0xff000000 };
    };

    myMidiKeyComp();
    ~myMidiKeyComp() override;

    /** Binds the twelve keys, replacing earlier bindings. */
    void attachKeys (juce::AudioProcessorValueTreeState& state);
    /** Each key whose id the tree holds: on above 0.5, with notification. */
    void readKeys (const juce::ValueTree& unitTree);
    /** Every key on, with notification, in the order white C, black C#, white D, ... white B. */
    void switchAllOn();

    void setBackgroundColour (juce::Colour);
    /** The key of semitone 0..11. */
    keyButton& getKey (int semitone);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numKeys = 12;

private:
    /** White keys 0..6 then black keys 0..4. */
    keyButton& keyAt (int index) { return index < 7 ? whiteKeys[(size_t) index] : blackKeys[(size_t) index - 7]; }

    SpinLockedShared<ThemePalette> palette;
    juce::Array<juce::Rectangle<int>> blackKeyBounds, whiteKeyBounds;
    static constexpr std::array<int, numKeys> keySemitones { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 };
    std::array<keyButton, 7> whiteKeys;
    std::array<keyButton, 5> blackKeys;
    juce::Colour backgroundColour { 0xff606060 };
    std::vector<std::unique_ptr<KovaButtonAttachment>> keyAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp)
};

/** The note chance unit: "Chance", the target pitch range "Hi"/"Lo" and the target keys.
    [message thread] */
class KovaMidiFX_TrigChance : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_TrigChance (MidiFxNoteChanceData& data);
    ~KovaMidiFX_TrigChance() override;

    void attachTrigChanceUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    KovaModulatableNumbBox& getChanceBox() noexcept { return chanceBox; }
    KovaModulatableNumbBox& getRangeBox (int i) noexcept { return rangeBoxes[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Label& getRangeLabel (int i) noexcept { return rangeLabels[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Label& getChanceLabel() noexcept { return chanceLabel; }
    juce::Label& getTargetKeysLabel() noexcept { return targetKeysLabel; }
    juce::Label& getPitchRangeLabel() noexcept { return pitchRangeLabel; }
    myMidiKeyComp& getKeyboard() noexcept { return keyboard; }
    const juce::Path& getPlatePath() const noexcept { return framePath; }

private:
    SpinLockedShared<KovaCLAF_TwoLinesLabel> twoLinesLaf;
    SpinLockedShared<KovaCLAF_FxUnitLabel> labelLaf;
    KovaModulatableNumbBox chanceBox { "----", 2 };
    myMidiKeyComp keyboard;
    juce::Label chanceLabel, targetKeysLabel, pitchRangeLabel;
    std::array<KovaModulatableNumbBox, 2> rangeBoxes;
    std::array<juce::Label, 2> rangeLabels;
    juce::Path framePath;

    void installTexts();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_TrigChance)
};

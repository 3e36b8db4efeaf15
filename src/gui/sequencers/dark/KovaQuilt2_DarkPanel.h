#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/sequencers/dark/DarkSeq_RndPanel.h"
#include "gui/sequencers/dark/DarkSeq_StepUnit.h"
#include "gui/kit/ParameterAttachments.h"

/** One row of the Dark panel: the random strip and eight step units, steps 1-8 (upper) or
    9-16 (lower). [message thread] */
class DarkSeq_UpperBottomPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numUnits = 8;

    explicit DarkSeq_UpperBottomPanel (bool isUpperRow);

    /** Unit i edits step i (upper) or i + 8 (lower) and shows its number. */
    void setStepNumbers();

    /** The row's share of the Dark panel's binding. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** index >= 0: that unit's LED set to on; index < 0: every LED of the row off. */
    void setDarkStepLed (int index, bool on);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    DarkSeq_StepUnit& getUnit (int i) noexcept { return units[(size_t) i]; }
    DarkSeq_RndPanel& getRndPanel() noexcept { return rndPanel; }

    const bool isUpperRow;

private:
    std::array<DarkSeq_StepUnit, numUnits> units;
    DarkSeq_RndPanel rndPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkSeq_UpperBottomPanel)
};

/** The Dark sequencer's editor: two framed rows of eight steps. A hidden slider carries the knob
    range that names the pitches; each step's LED follows the engine, only while showing.
    Built and bound, but not shown in this edition. [message thread] */
class KovaQuilt2_DarkPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaQuilt2_DarkPanel (juce::Value& enginePosition);
    ~KovaQuilt2_DarkPanel() override;

    /** Binds the sixteen units and then the knob range, replacing an earlier range binding. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);
    /** Only the range slider's binding. */
    void attachKnobRange (juce::AudioProcessorValueTreeState& state);

    int getKnobRange() const { return (int) knobRangeSlider.getValue(); }

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    DarkSeq_UpperBottomPanel& getRow (bool upper) noexcept { return upper ? upperRow : lowerRow; }
    /** Step 0..15. */
    DarkSeq_StepUnit& getStepUnit (int step) noexcept { return getRow (step < 8).getUnit (step % 8); }
    juce::Slider& getKnobRangeSlider() noexcept { return knobRangeSlider; }
    int getLastLitStep() const noexcept { return lastLitStep; }

private:
    juce::Path frame;
    DarkSeq_UpperBottomPanel upperRow { true }, lowerRow { false };
    juce::Value positionValue;
    int lastLitStep = -1;
    juce::Slider knobRangeSlider;
    std::unique_ptr<KovaSliderAttachment> knobRangeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_DarkPanel)
};

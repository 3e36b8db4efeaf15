#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** A row of sixteen number boxes, each with one modulation slot; the caption picks how the boxes
    write their value ("Oct", "Velo", "Gate"). [message thread] */
class NumbBox16Panel : public StepRowBase
{
public:
    NumbBox16Panel (const juce::String& caption, const juce::String& tooltip);

    /** Binds box n to baseId + n and its slot to the id's first companions. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId, double number);

    /** One place left (0) or right (any other value): value, slot source, then slot depth. */
    void shiftSteps (int direction);

    void resized() override;
    void applyColourScheme() override;

    KovaModulatableNumbBox& getBox (int index) { return *boxes[index]; }
    double getNumber() const noexcept { return number; }

    const juce::String name;

private:
    juce::OwnedArray<KovaModulatableNumbBox> boxes;
    double number = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumbBox16Panel)
};

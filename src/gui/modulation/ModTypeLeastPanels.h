#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

class StepLfoParams;

/** The least form of a unit editor's type page: it keeps its record, binds nothing yet and shows
    its background (word 5). The step-LFO editor grows from it. [message thread] */
template <typename Record>
class ModTypeLeastPanel : public KovaStrata2_GuiBase
{
public:
    explicit ModTypeLeastPanel (Record* unitRecord) : record (unitRecord) { setOpaque (true); }

    /** Binds nothing yet. */
    void attach (juce::AudioProcessorValueTreeState& state, int unit) { juce::ignoreUnused (state, unit); }

    Record* getRecord() const noexcept { return record; }

    void paint (juce::Graphics& g) override { g.fillAll ((*themePalette)[5]); }

private:
    Record* const record;
};

class KovaMod_StepLfoPanel : public ModTypeLeastPanel<StepLfoParams>
{
public:
    using ModTypeLeastPanel::ModTypeLeastPanel;
};

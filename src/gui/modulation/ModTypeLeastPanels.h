#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

class ProbLfoParams;
class StepLfoParams;
class MpeEnvParams;
class SahParams;

/** The least form of a unit editor's type page: it keeps its record, binds nothing yet and shows
    its background (word 5). The probability-LFO, step-LFO, envelope and sample-and-hold editors
    grow from it. [message thread] */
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

class KovaMod_ProbLfoPanel : public ModTypeLeastPanel<ProbLfoParams>
{
public:
    using ModTypeLeastPanel::ModTypeLeastPanel;
};

class KovaMod_StepLfoPanel : public ModTypeLeastPanel<StepLfoParams>
{
public:
    using ModTypeLeastPanel::ModTypeLeastPanel;
};

class KovaMod_SahPanel : public ModTypeLeastPanel<SahParams>
{
public:
    using ModTypeLeastPanel::ModTypeLeastPanel;
};

/** The envelope's point editor, as far as the floating window reaches it: reloading from the
    record's points and resetting to the initial envelope do nothing yet. [message thread] */
class KovaMPE_EnvPointsControlField : public KovaStrata2_GuiBase
{
public:
    /** Loads the points of the XML (null: none). */
    void loadPointsFromXml (const juce::XmlElement* xml) { juce::ignoreUnused (xml); }

    /** Back to the envelope a new unit starts with. */
    void resetToInitEnvelope() {}
};

class KovaMod2_MpePanel : public ModTypeLeastPanel<MpeEnvParams>
{
public:
    using ModTypeLeastPanel::ModTypeLeastPanel;

    KovaMPE_EnvPointsControlField& getEnvPointsField() noexcept { return envPoints; }

private:
    KovaMPE_EnvPointsControlField envPoints;
};

#pragma once

#include <array>
#include <memory>

#include <juce_dsp/juce_dsp.h>

#include "common/KovaProcBase.h"
#include "common/ModSourceBuffer.h"
#include "modulation/KovaMod_MacroEngine.h"
#include "modulation/KovaQuilt2_ModUnitEngine.h"
#include "modulation/ModulationRecords.h"

/** Fills the modulation source buffer once per playing block: channels 0-3 the four modulation
    units (0 when a unit is off), 4-11 the macros; and every 40 ms of audio publishes one level
    per unit in ModDisplayValues. [audio thread, except construction and prepare] */
class KovaQuilt2_ModHandler : public KovaProcBase
{
public:
    static constexpr int numUnits = ModulationRecords::numUnits;

    explicit KovaQuilt2_ModHandler (const ModulationRecords& records);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Resets the units (the macro glides go on). */
    void reset() override;

    /** A tempo change: every engine of every unit hears of it. */
    void setBpm (double bpm) noexcept;

    /** Writes numSamples values of every source channel into the view. */
    void renderBlock (juce::dsp::AudioBlock<float> sources, float position, bool playing,
                      int loopIndex, bool loopEndArmed, int numSamples) noexcept;

    KovaQuilt2_ModUnitEngine& getUnit (int unit) noexcept { return *units[(size_t) juce::jlimit (0, numUnits - 1, unit)]; }

    /** Seeds every random source, so that tests and benchmarks repeat. */
    void seedRandom (juce::int64 seed) noexcept;

    /** Samples between two publications of the display values (1919 at 48 kHz). */
    int getDisplayHold() const noexcept { return displayHold; }

private:
    void publishDisplay (juce::dsp::AudioBlock<float> sources, int numSamples) noexcept;

    const ModulationRecords& records;
    KovaMod_MacroEngine macros;
    std::array<std::unique_ptr<KovaQuilt2_ModUnitEngine>, numUnits> units;
    int displayCountdown = 0;
    int displayHold = 10000;
    juce::Random random { 1 };
};

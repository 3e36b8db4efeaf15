#pragma once

#include <array>
#include <memory>

#include <juce_dsp/juce_dsp.h>

#include "common/KovaProcBase.h"
#include "common/ModSourceBuffer.h"
#include "modulation/KovaMod_MacroEngine.h"
#include "modulation/KovaQuilt2_ModUnitEngine.h"
#include "modulation/ModScratch.h"
#include "modulation/ModulationRecords.h"

/** Makes the modulation sources of each playing block: channels 0-3 the four modulation units
    (0 when a unit is off), 4-11 the macros; and every 40 ms of audio, while a display shows them,
    publishes one level per unit in ModDisplayValues.

    A unit's channel is generated only when a reader asks for it (a slot, or the display); a unit
    nobody reads in a block is moved on by the block exactly as generating it would have, so a
    slot that starts reading it later reads the same values. A macro at rest is one constant.
    [audio thread, except construction and prepare] */
class KovaQuilt2_ModHandler : public KovaProcBase,
                              private ModSourceRenderer
{
public:
    static constexpr int numUnits = ModulationRecords::numUnits;

    explicit KovaQuilt2_ModHandler (const ModulationRecords& records);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Resets the units (the macro glides go on). */
    void reset() override;

    /** A tempo change: every engine of every unit hears of it. */
    void setBpm (double bpm) noexcept;

    /** Starts a block of numSamples: the macros are made, the units wait for their readers. */
    void beginBlock (ModSourceBuffer& sources, float position, bool playing,
                     int loopIndex, bool loopEndArmed, int numSamples) noexcept;

    /** Ends the block begun last: publishes the display when due and moves every unit nobody
        read on by the block. */
    void endBlock (ModSourceBuffer& sources) noexcept;

    KovaQuilt2_ModUnitEngine& getUnit (int unit) noexcept { return *units[(size_t) juce::jlimit (0, numUnits - 1, unit)]; }

    /** Seeds every random source, so that tests and benchmarks repeat. */
    void seedRandom (juce::int64 seed) noexcept;

    /** Samples between two publications of the display values (1919 at 48 kHz). */
    int getDisplayHold() const noexcept { return displayHold; }

private:
    /** What the block was begun with, for the units made during it. */
    struct BlockArguments
    {
        float position = 0.0f;
        bool playing = false;
        int loopIndex = -1;
        bool loopEndArmed = false;
        int numSamples = 0;
    };

    void renderSource (ModSourceBuffer& sources, int channel) noexcept override;
    void publishDisplay (ModSourceBuffer& sources) noexcept;

    const ModulationRecords& records;
    KovaMod_MacroEngine macros;
    ModScratch scratch; // the units run one after another, so they share their work channels
    std::array<std::unique_ptr<KovaQuilt2_ModUnitEngine>, numUnits> units;
    std::array<int, numUnits> blockTypes {};
    BlockArguments block;
    bool blockOpen = false;
    int displayCountdown = 0;
    int displayHold = 10000;
    juce::Random random { 1 };
};

#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "engine/PhaseBlock.h"

/** Turns the host's song position (quarter notes) and tempo into a per-sample position in
    the sequencer's 16-step cycle, and keeps the samples-per-beat and samples-per-tick
    figures that the engines use.

    The phase is derived afresh from the host position on every block, so the clock follows
    host jumps and loops without drift and its output does not depend on the block size.
    Everything here runs on the audio thread (prepare also while the host prepares).
*/
class StepClock
{
public:
    static constexpr int numDivisions = 10;
    static constexpr int defaultDivision = 7;   // one bar per cycle, sixteenth-note steps
    static constexpr double ticksPerQuarter = 480.0;
    static constexpr double fallbackBpm = 120.0; // used until the host reports a usable tempo

    enum class ClockType
    {
        straight = 0,
        triplet = 1,
        dotted = 2
    };

    /** "seq_clock" (0..9) and "seq_clktype" (0 straight, 1 triplet, 2 dotted), as plain values. */
    struct Settings
    {
        int division = defaultDivision;
        int type = 0;

        bool operator== (const Settings& o) const noexcept { return division == o.division && type == o.type; }
        bool operator!= (const Settings& o) const noexcept { return ! operator== (o); }
    };

    StepClock() noexcept;

    void prepare (const juce::dsp::ProcessSpec& setup) noexcept;

    /** A new host tempo. Zero, negative or non-finite tempos keep the last usable one. */
    void setBpm (double newBpm) noexcept;

    /** Forgets the phase and forces the rates to be recomputed on the next block. */
    void resetPhase() noexcept;

    /** Makes the next renderPhases recompute the rates (tempo, settings or setup changed). */
    void markDirty() noexcept { dirty = true; }

    /** Takes new clock settings; the rates follow on the next renderPhases. */
    void setSettings (Settings newSettings) noexcept;

    /** Recomputes samplesPerBeat, rate and samplesPerTick from tempo, sample rate and settings. */
    void updateRates() noexcept;

    /** Sets the phase from a song position in quarter notes and remembers the position. */
    void syncToPpq (double position) noexcept;

    /** The per-block routine: brings the rates up to date, syncs to the song position of the
        block's first sample and writes numSamples phases. Each value is one increment past
        the synced phase, so the first sample already holds position + 1 sample. */
    void renderPhases (PhaseBlock& phases, double position, int snapshot, Settings settings, int numSamples) noexcept;

    double getPhase() const noexcept { return phase; }
    double getRate() const noexcept { return rate; }
    double getBpm() const noexcept { return bpm; }
    double getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    double getSamplesPerTick() const noexcept { return samplesPerTick; }
    double getLastPosition() const noexcept { return lastPosition; }
    Settings getSettings() const noexcept { return settings; }

    /** Bars per 16-step cycle for a "seq_clock" index (clamped into 0..9): 128 / 2^i. */
    static double cycleLengthBars (int division) noexcept;

    /** One step's length in ticks (480 per quarter): 15360 / 2^i, floor(x 0.67) for triplets,
        floor(x 1.5) for dotted steps. */
    static double stepLengthTicks (int division, int clockType) noexcept;

    /** The rate factor of a clock type: 1.5 triplet, 0.666667 dotted, 1 otherwise. */
    static double rateMultiplier (int clockType) noexcept;

    /** Writes numSamples phases as the running sum "phase += rate" gives them, bit for bit: each
        value is the fractional part of the phase after one more increment, or -1 (no position)
        while the phase is negative; phase ends as the last sum. The sum is written in closed form
        (start + j x increment) over the stretches where its rounding cannot change, so the loop
        carries no dependency from sample to sample. */
    static void advancePhases (double& phase, double rate, double* out, int numSamples) noexcept;

private:
    static int clampDivision (int division) noexcept { return juce::jlimit (0, numDivisions - 1, division); }

    juce::dsp::ProcessSpec setup { 44100.0, 0, 0 };
    Settings settings;

    double phase = 0.0;        // cycles; fractional part = position in the cycle; < 0 before the song start
    double rate = 0.0;         // cycles per sample
    double lastPosition = 0.0; // song position of the last sync; -1 = none
    int ratesSnapshot = -1;    // the snapshot the rates were computed for; -1 forces a recomputation
    double samplesPerBeat = 0.0;
    double samplesPerTick = 0.0;
    bool dirty = true;
    double bpm = fallbackBpm;
    double inverseSampleRate = 1.0 / 44100.0;
};

#include "engine/StepClock.h"

#include <cmath>

namespace
{
constexpr double quartersPerBar = 4.0; // a bar is always four quarters, whatever the host's metre
constexpr double minSampleRate = 1000.0;
} // namespace

StepClock::StepClock() noexcept
{
    samplesPerBeat = 60.0 / bpm * setup.sampleRate;
}

void StepClock::prepare (const juce::dsp::ProcessSpec& newSetup) noexcept
{
    setup = newSetup;
    inverseSampleRate = 1.0 / juce::jmax (setup.sampleRate, minSampleRate);
    phase = 0.0;
    ratesSnapshot = -1;
    lastPosition = -1.0;
    samplesPerBeat = 60.0 / bpm * setup.sampleRate;
    dirty = true;
}

void StepClock::setBpm (double newBpm) noexcept
{
    // A host that reports no tempo (or 0) would turn every figure below into infinities.
    if (! std::isfinite (newBpm) || newBpm <= 0.0 || newBpm == bpm)
        return;

    bpm = newBpm;
    ratesSnapshot = -1;
    samplesPerBeat = 60.0 / bpm * setup.sampleRate;
    dirty = true;
}

void StepClock::resetPhase() noexcept
{
    phase = 0.0;
    lastPosition = -1.0;
    ratesSnapshot = -1;
}

void StepClock::setSettings (Settings newSettings) noexcept
{
    if (newSettings != settings)
    {
        settings = newSettings;
        dirty = true;
    }
}

double StepClock::cycleLengthBars (int division) noexcept
{
    return 128.0 / (double) (1 << clampDivision (division));
}

double StepClock::rateMultiplier (int clockType) noexcept
{
    switch (clockType)
    {
        case (int) ClockType::triplet: return 1.5;
        case (int) ClockType::dotted:  return 0.666667;
        default:                       return 1.0;
    }
}

double StepClock::stepLengthTicks (int division, int clockType) noexcept
{
    const auto straight = 15360.0 / (double) (1 << clampDivision (division));

    // The tick length uses 0.67 for triplets while the rate uses 1.5; both are kept as they are.
    switch (clockType)
    {
        case (int) ClockType::triplet: return std::floor (straight * 0.67);
        case (int) ClockType::dotted:  return std::floor (straight * 1.5);
        default:                       return straight;
    }
}

void StepClock::updateRates() noexcept
{
    samplesPerBeat = setup.sampleRate / (bpm / 60.0);

    const auto secondsPerCycle = 60.0 / bpm * quartersPerBar * cycleLengthBars (settings.division);
    rate = 1.0 / secondsPerCycle * rateMultiplier (settings.type) * inverseSampleRate;

    // Truncated to hundredths; 99.999999 keeps an exact 50 from rounding up (gives 49.99).
    samplesPerTick = std::floor (samplesPerBeat / ticksPerQuarter * 99.999999) * 0.01;
}

void StepClock::syncToPpq (double position) noexcept
{
    if (! std::isfinite (position))
        return; // a broken host position: the phase runs on from where it was

    const auto cycles = std::abs (position) * samplesPerBeat * rate;

    // Before the song start the phase counts the whole distance to 0, so it turns
    // non-negative exactly where the song position does, in whatever block that happens.
    phase = position < 0.0 ? -cycles : cycles - std::floor (cycles);
    lastPosition = position;
}

void StepClock::renderPhases (PhaseBlock& phases, double position, int snapshot, Settings newSettings, int numSamples) noexcept
{
    setSettings (newSettings);

    if (dirty)
    {
        updateRates();
        dirty = false;
    }

    if (ratesSnapshot != snapshot)
    {
        ratesSnapshot = snapshot;
        updateRates();
    }

    syncToPpq (position);

    jassert (numSamples <= phases.getCapacity());
    const auto n = juce::jlimit (0, phases.getCapacity(), numSamples);
    auto* out = phases.getWritePointer();

    for (int i = 0; i < n; ++i)
    {
        phase += rate;
        out[i] = phase >= 0.0 ? std::fmod (phase, 1.0) : PhaseBlock::noPosition;
    }
}

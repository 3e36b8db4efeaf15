#include "engine/StepClock.h"

#include "common/FloorOf.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr double quartersPerBar = 4.0; // a bar is always four quarters, whatever the host's metre
constexpr double minClockSampleRate = 1000.0;

constexpr int mantissaBits = 53;
constexpr std::int64_t mantissaEnd = std::int64_t { 1 } << mantissaBits; // one past the largest 53-bit mantissa
constexpr double smallestExactPhase = 1.0e-290; // far above the denormals, so that a unit in the last place is a normal number
constexpr double largestExactPhase = 1.0e12;    // far below 2^52, so that a unit in the last place is below one cycle

constexpr std::int64_t exponentBias = 1023;
constexpr std::uint64_t fractionMask = (std::uint64_t { 1 } << (mantissaBits - 1)) - 1;

std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (x));
    return bits;
}

/** The biased exponent of a positive double: x lies in [2^(e - 1023), 2^(e - 1022)). */
std::int64_t exponentBits (double x) noexcept
{
    return (std::int64_t) (bitsOf (x) >> (mantissaBits - 1));
}

/** 2^(e - 1023) for a biased exponent 1 <= e <= 2046. */
double powerOfTwoFromBits (std::int64_t biasedExponent) noexcept
{
    const auto bits = (std::uint64_t) biasedExponent << (mantissaBits - 1);
    double x = 0.0;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

/** One increment the slow way, and its sample. */
void advanceOnce (double& phase, double rate, double* out) noexcept
{
    phase += rate;
    *out = phase >= 0.0 ? phase - floorOf (phase) : PhaseBlock::noPosition;
}

/** How many of the next increments of phase by rate follow the closed form phase + j x step, and
    that step; 0 when the next increment must be made the slow way (the phase is about to enter
    the next power of two or the next whole cycle, or is zero, negative, tiny or not finite).

    Why the closed form holds: within one power of two [2^e, 2^(e+1)) every double is a whole
    multiple of u = 2^(e-52), so phase + rate rounds to phase + m x u, m the nearest whole number to
    rate / u, whatever the phase is, as long as the sum stays in that power of two. When rate / u
    lies exactly halfway, the sum rounds to the even multiple: once the phase's last bit is even,
    every sum adds the same even m. */
int closedFormRun (double phase, double rate, int maxSamples, double& step) noexcept
{
    if (! (phase >= smallestExactPhase && phase < largestExactPhase) || ! (rate >= 0.0) || ! std::isfinite (rate))
        return 0;

    // The phase is a normal number here, so its unit in the last place and the power of two above
    // it come straight from its exponent bits (no library call, one per run of the block).
    const auto biasedExponent = exponentBits (phase);
    const auto ulp = powerOfTwoFromBits (biasedExponent - (mantissaBits - 1));
    const auto mantissa = (std::int64_t) ((bitsOf (phase) & fractionMask) | (fractionMask + 1));
    const auto q = rate * powerOfTwoFromBits (2 * exponentBias - biasedExponent + (mantissaBits - 1)); // rate / ulp, exactly

    if (q >= (double) (mantissaEnd / 2))
        return 0; // the rate is as large as the phase itself

    const auto whole = floorOf (q);
    const auto fraction = q - whole;
    auto increment = (std::int64_t) whole;

    if (fraction == 0.5)
    {
        if ((mantissa & 1) != 0)
            return 0; // one sum the slow way makes the last bit even

        increment += increment & 1;
    }
    else if (fraction > 0.5)
    {
        ++increment;
    }

    // Stay below the next power of two, and below the next whole cycle, where the fractional part
    // starts again.
    auto limit = mantissaEnd - 1;
    const auto nextCycle = floorOf (phase) + 1.0;

    if (nextCycle < powerOfTwoFromBits (biasedExponent + 1))
        limit = juce::jmin (limit, (std::int64_t) (nextCycle / ulp) - 1);

    step = (double) increment * ulp;

    if (increment == 0)
        return maxSamples;

    return (int) juce::jmin ((std::int64_t) maxSamples, (limit - mantissa) / increment);
}
} // namespace

StepClock::StepClock() noexcept
{
    samplesPerBeat = 60.0 / bpm * setup.sampleRate;
}

void StepClock::prepare (const juce::dsp::ProcessSpec& newSetup) noexcept
{
    setup = newSetup;
    inverseSampleRate = 1.0 / juce::jmax (setup.sampleRate, minClockSampleRate);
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
    phase = position < 0.0 ? -cycles : cycles - floorOf (cycles);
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
    advancePhases (phase, rate, phases.getWritePointer(), juce::jlimit (0, phases.getCapacity(), numSamples));
}

void StepClock::advancePhases (double& phase, double rate, double* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        double step = 0.0;
        const auto run = closedFormRun (phase, rate, numSamples - i, step);

        if (run <= 0)
        {
            advanceOnce (phase, rate, out + i);
            ++i;
            continue;
        }

        // Every value is a whole multiple of the unit in the last place below the next power of
        // two and the next cycle, so every sum here is exact: the same bits however it is summed.
        // Four running sums, each four steps apart, keep the additions independent of each other.
        const auto start = phase - floorOf (phase);
        const auto stride = 4.0 * step;
        double sums[4] { start + step, start + 2.0 * step, start + 3.0 * step, start + stride };
        auto* dest = out + i;
        int j = 0;

        for (; j + 4 <= run; j += 4)
        {
            for (int k = 0; k < 4; ++k)
            {
                dest[j + k] = sums[k];
                sums[k] += stride;
            }
        }

        for (; j < run; ++j)
            dest[j] = start + (double) (j + 1) * step;

        phase += (double) run * step;
        i += run;
    }
}

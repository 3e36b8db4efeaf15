/*
 * Reads a drawn table with a phase ramp, interpolating between neighbouring points. Both generate
 * and advanceUnread open with moveClock and close with countDisplay, so a unit whose output is not
 * read keeps its phase, table and display in step with one that is heard. The tempo used is a
 * limited copy held here, not the base's value. No wave tables are built: buildWaveTables only
 * works the rate out.
 */
#include "modulation/KovaMod_MpeEngine.h"

namespace
{
    constexpr float envelopeTopRate = 10.0f;
    constexpr float fallbackBpm = 120.0f;
    constexpr float minBpm = 10.0f;
}

KovaMod_MpeEngine::KovaMod_MpeEngine (MpeEnvParams& record, int unit)
    : KovaMod2_EngineBase (unit), params (record)
{
    buildWaveTables();
}

void KovaMod_MpeEngine::buildWaveTables()
{
    updateRate();
}

void KovaMod_MpeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);
    ramp.prepare (newSpec);
    ramp.setBpm (tempo);
    ramp.phase = 0.0f;
    updateRate();
}

void KovaMod_MpeEngine::setBpm (float newBpm) noexcept
{
    KovaMod2_EngineBase::setBpm (newBpm);
    // Zero, negative and non-finite tempos become 120, and a tempo of 5 is raised to 10, so the
    // synced rate is never worked out from zero.
    tempo = (! std::isfinite (newBpm) || newBpm <= 0.0f) ? fallbackBpm : juce::jmax (newBpm, minBpm);
    ramp.setBpm (tempo);

    if (ramp.synced)
        updateRate();
}

void KovaMod_MpeEngine::syncPhaseToPpq (float ppq) noexcept
{
    if (ramp.synced)
        ramp.syncToPpq (ppq);
}

// The sync fraction is turned round because the steps count from fast to slow: step 0 asks for
// choice 1.0 and step 27 for 0.0.
void KovaMod_MpeEngine::updateRate() noexcept
{
    // Synced steps run from 1/64 (step 0) to 16 bars (steps 26 and 27), with no trim factor.
    const auto hz = ramp.synced ? syncRateToHz (1.0f - syncFraction, tempo) : freeRateHz (freeRate, envelopeTopRate);
    ramp.setRateNow (std::abs (hz));
}

// The order matters: the sync switch picks which setting is read, updateRate needs both, and the
// phase is set last. The setting not in use keeps its old value until the switch selects it, when
// it is read before use.
void KovaMod_MpeEngine::moveClock (float ppq, bool playing) noexcept
{
    // A new table takes effect at the start of this block; the hand-over never waits.
    params.takeCurveTable();
    playTable = &params.takenCurveTable();

    ramp.synced = params.sync.load();

    if (ramp.synced)
        syncFraction = readLimited (params.syncRate, 0.0f, maxSyncStep) / maxSyncStep;
    else
        freeRate = readLimited (params.freeRate, 0.0f, 1.0f);

    updateRate();

    // With the transport stopped the ramp runs on from its own phase instead of being set from the
    // position.
    if (playing && ramp.synced)
        ramp.syncToPpq (ppq);
}

void KovaMod_MpeEngine::countDisplay (int n) noexcept
{
    displayCountdown -= n;

    if (displayCountdown <= 0)
    {
        params.playPositionDisplay.exchange (ramp.phase + random.nextFloat() * 0.00001f);
        // The count starts afresh without carrying the overshoot, so the interval is rounded up to
        // whole blocks: 512-sample blocks publish every second block, 1024 samples apart.
        displayCountdown = displayInterval;
    }
}

bool KovaMod_MpeEngine::advanceUnread (float ppq, bool playing, int, bool, int numSamples) noexcept
{
    const auto n = juce::jmax (0, juce::jmin (numSamples, (int) spec.maximumBlockSize));

    if (n == 0)
        return true;

    moveClock (ppq, playing);
    ramp.advance (n);
    countDisplay (n);
    return true;
}

void KovaMod_MpeEngine::generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                  int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);

    // An empty block leaves before moveClock, so it takes no new table and moves no phase.
    if (n == 0 || output.getNumChannels() == 0)
        return;

    moveClock (ppq, playing);
    auto* phases = scratch().floats (0);
    ramp.process (juce::dsp::AudioBlock<float> (&phases, 1, (size_t) n), n);
    auto* y = output.getChannelPointer (0);
    const auto& table = *playTable;

    for (int i = 0; i < n; ++i)
    {
        // Phase 0.5 gives 511.5, halfway between points 511 and 512. Phase 1.0 gives 1023 with a
        // fraction of 0, so the last point plays as it is.
        const auto p = juce::jlimit (0.0f, (float) (tableSize - 1), phases[i] * (float) (tableSize - 1));
        const auto k = juce::jmin ((int) p, tableSize - 1);
        const auto next = k + 1 < tableSize ? table[(size_t) k + 1] : table[0]; // the cycle closes on its first point
        y[i] = table[(size_t) k] + (next - table[(size_t) k]) * (p - (float) k);
    }

    countDisplay (n);
}

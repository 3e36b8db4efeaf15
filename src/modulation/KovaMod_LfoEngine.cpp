/*
 * Generates the LFO's modulation signal block by block from a phase ramp and a shared shape table.
 * moveClock aligns and moves the ramp, generate reads the shape at those phases, and then come
 * invert, square, saturation, jitter, smoothing, width and offset, with a final clip to 0..1.
 * advanceUnread uses the same moveClock without producing samples, so both paths leave the phase
 * alike. Settings are read from the atomic parameter record during the block, and prepare has to
 * run first because it sizes the buffers.
 */
#include "modulation/KovaMod_LfoEngine.h"

namespace
{
    constexpr float lfoTopRate = 20.0f;
    constexpr float lfoSmoothExponent = 3.0f;
}

KovaMod_LfoEngine::KovaMod_LfoEngine (LfoParams& record, int unit)
    : KovaMod2_EngineBase (unit), params (record)
{
    // Inside a constructor this virtual call runs this class's version. generate dereferences the
    // table pointers unchecked, so they have to be filled here.
    buildWaveTables();
}

void KovaMod_LfoEngine::buildWaveTables()
{
    for (size_t w = 0; w < waves.size(); ++w)
        waves[w] = &sharedShapeTable (waveShapes[w]);
}

void KovaMod_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);
    jitterBuffer.setSize (1, (int) newSpec.maximumBlockSize);
    jitterBuffer.clear();
    jitterRamp.prepare (newSpec);

    // A seeded engine keeps its repeatable jitter sequence through prepare.
    if (! seeded)
        jitterRandom.setSeedRandomly();

    ramp.prepare (newSpec);
    // The tempo goes in before updateRate, which reads it back from the ramp.
    ramp.setBpm (bpm);
    smoother.setSampleRate ((float) newSpec.sampleRate);
    // Forgets the inputs cached before this prepare, so that updateRate does not take them for
    // current.
    rateInputs = {};
    updateRate();
    ramp.phase = 0.0f;
    jitterBuffer.clear();
}

void KovaMod_LfoEngine::reset()
{
    ramp.phase = 0.0f;
    jitterBuffer.clear();
}

void KovaMod_LfoEngine::seedRandom (juce::int64 seed) noexcept
{
    KovaMod2_EngineBase::seedRandom (seed);
    // A different seed keeps the jitter draws from repeating the base source's sequence.
    jitterRandom.setSeed (seed + 1);
}

void KovaMod_LfoEngine::setBpm (float newBpm) noexcept
{
    KovaMod2_EngineBase::setBpm (newBpm);
    ramp.setBpm (newBpm);
}

void KovaMod_LfoEngine::syncPhaseToPpq (float ppq) noexcept
{
    if (ramp.synced)
        ramp.syncToPpq (ppq);
}

void KovaMod_LfoEngine::updateRate() noexcept
{
    ramp.synced = params.sync.load();
    const RateInputs inputs { ramp.synced, readLimited (params.rate, 0.0f, 1.0f), ramp.getBpm() };

    // Unchanged inputs skip the rate calculation, which would otherwise run in every block.
    if (inputs == rateInputs)
        return;

    rateInputs = inputs;
    ramp.setRateNow (std::abs (knobRateHz (inputs.synced, inputs.setting, inputs.bpm, lfoTopRate)));
}

void KovaMod_LfoEngine::setJitter (float jit) noexcept
{
    // A setting of 0.5 gives about 17.7 Hz and an amount of about 0.118; a setting of 1 gives 100
    // Hz and about 0.667. The floor keeps the rate above zero.
    const auto j = juce::jmax (std::pow (jit, 2.5f) * 100.0f, 0.0001f);

    if (j != jitterRamp.getTargetRate())
        jitterRamp.setTargetRate (j);

    jitterAmount = j * 0.0066666f;
}

void KovaMod_LfoEngine::addJitter (float* out, int n) noexcept
{
    setJitter (readLimited (params.jitter, 0.0f, 1.0f));
    auto* q = scratch().floats (jitterPhaseChannel);
    jitterRamp.process (juce::dsp::AudioBlock<float> (&q, 1, (size_t) n), n);

    // A wrap of the jitter ramp starts a new segment towards a fresh random level.
    if (jitterRamp.phase < lastJitterPhase)
    {
        jitterStart = jitterTarget;
        jitterTarget = (jitterRandom.nextFloat() - 0.5f) * 2.0f;
    }

    auto* buffer = jitterBuffer.getWritePointer (0);
    const auto start = jitterStart;
    const auto span = jitterTarget - jitterStart;

    // Finite levels and phases in 0..1 give finite segments, so the per-sample check is only
    // needed when a level is not finite; one pass does what add, multiply and add did.
    if (std::isfinite (start) && std::isfinite (span))
    {
        for (int j = 0; j < n; ++j)
        {
            // The buffer still holds the previous block's jitter at this index, so each value
            // feeds back one block later. The amount stays below 1, which keeps that feedback from
            // building up.
            buffer[j] = (buffer[j] + (start + span * q[j])) * jitterAmount;
            out[j] += buffer[j];
        }
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            const auto w = start + span * q[j];
            buffer[j] = (buffer[j] + (std::isfinite (w) ? w : 0.0f)) * jitterAmount;
            out[j] += buffer[j];
        }
    }

    // The wrap test compares block-end phases only, so a block draws at most one new level.
    lastJitterPhase = jitterRamp.phase;
}

void KovaMod_LfoEngine::moveClock (float ppq, bool playing, int n, float* phases) noexcept
{
    // ramp.synced still holds the value from the last updateRate, so after sync is switched on,
    // alignment starts one block later.
    if (playing && params.sync.load() && ramp.synced)
        ramp.syncToPpq (ppq);

    const auto offset = readLimited (params.phase, 0.0f, maxPhaseOffset);

    if (offset != ramp.phaseOffset)
        ramp.phaseOffset = offset;

    if (phases != nullptr)
        ramp.process (juce::dsp::AudioBlock<float> (&phases, 1, (size_t) n), n);
    else
        ramp.advance (n);

    // Runs after the ramp has moved, so a new rate or sync setting first counts in the next block.
    updateRate();

    if (params.rateChanged.load())
        params.rateChanged.store (false);
}

bool KovaMod_LfoEngine::advanceUnread (float ppq, bool playing, int, bool, int numSamples) noexcept
{
    // Jitter and smoothing carry state from sample to sample and cannot be skipped over. The test
    // comes before anything moves, because returning false promises an untouched engine.
    if (read (params.jitter) > 0.0f || readLimited (params.smooth, 0.0f, 1.0f) > 0.0f)
        return false;

    const auto n = juce::jmax (0, juce::jmin (numSamples, (int) spec.maximumBlockSize));

    if (n == 0)
        return true;

    moveClock (ppq, playing, n, nullptr);
    params.phaseDisplay.exchange (ramp.phase);
    return true;
}

void KovaMod_LfoEngine::generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                  int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);

    if (n == 0 || output.getNumChannels() == 0)
        return;

    auto* phases = scratch().floats (phaseChannel);
    moveClock (ppq, playing, n, phases);

    auto* y = output.getChannelPointer (0);
    const auto& table = *waves[(size_t) readIndex (params.wave, 0, numWaves - 1)];

    for (int j = 0; j < n; ++j)
        y[j] = readShape (table, phases[j]);

    // Inverting comes before squaring, and the order matters: 0.25 becomes 0.75 and then 0.5625,
    // whereas squaring first would give 0.9375.
    if (params.invert.load())
        for (int j = 0; j < n; ++j)
            y[j] = 1.0f - y[j];

    if (params.square.load())
        juce::FloatVectorOperations::multiply (y, y, n);

    if (params.saturate.load())
        for (int j = 0; j < n; ++j)
            y[j] = tanhSaturate (2.0f * y[j]);

    if (read (params.jitter) > 0.0f)
        addJitter (y, n);

    if (const auto smooth = readLimited (params.smooth, 0.0f, 1.0f); smooth > 0.0f)
    {
        const auto k = LagSmoother::coefficientFor (smooth, lfoSmoothExponent, (float) spec.sampleRate);
        smoother.setCoefficients (k, k);
        smoother.process (output.getSubBlock (0, (size_t) n).getSingleChannelBlock (0), n);
    }

    // Scales around the middle value 0.5: a width of 0.5 maps 0..1 to 0.25..0.75, and a width of 0
    // gives a constant 0.5.
    if (const auto width = read (params.width); width != 1.0f)
    {
        juce::FloatVectorOperations::multiply (y, width, n);
        juce::FloatVectorOperations::add (y, (1.0f - width) * 0.5f, n);
    }

    if (const auto shift = read (params.offset); shift != 0.0f)
        juce::FloatVectorOperations::add (y, shift, n);

    // Jitter, width and offset can each push values outside 0..1, so the clip has to come last.
    juce::FloatVectorOperations::clip (y, y, 0.0f, 1.0f, n);
    params.phaseDisplay.exchange (ramp.phase);
}

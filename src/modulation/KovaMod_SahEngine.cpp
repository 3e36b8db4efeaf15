/*
 * Holds one value and replaces it when the sampling clock wraps. generate fills the block with the
 * old value, finds the wrap from the clock's end phase, and overwrites the rest with a new value
 * read from the source wave or drawn at random. The lag then works on the finished steps, and the
 * display takes its samples last. Tempo changes only leave a flag, which generate turns into new
 * rates. At most one new value is taken per block.
 */
#include "modulation/KovaMod_SahEngine.h"

namespace
{
    constexpr float sourceTopRate = 20.0f;
    constexpr float samplingTopRate = 299.0f;
    constexpr float sahSmoothExponent = 3.5f;
}

KovaMod_SahEngine::KovaMod_SahEngine (SahParams& record, int unit)
    : KovaMod2_EngineBase (unit), params (record)
{
    buildWaveTables();
}

void KovaMod_SahEngine::buildWaveTables()
{
    for (size_t w = 0; w < sourceShapes.size(); ++w)
        sourceShapes[w] = &sharedShapeTable (sourceShapeTypes[w]);
}

void KovaMod_SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);

    sourceRamp.prepare (newSpec);
    samplingRamp.prepare (newSpec);
    sourceRamp.setBpm (bpm);
    samplingRamp.setBpm (bpm);
    smoother.setSampleRate ((float) newSpec.sampleRate);
    // Comes last because the synced rates are worked out from the tempo the ramps were just given.
    updateRates();
}

// The held value and the previous clock phase are kept, so the next block starts from the last
// level and may see the clock's return to 0 as a wrap.
void KovaMod_SahEngine::reset()
{
    sourceRamp.phase = 0.0f;
    samplingRamp.phase = 0.0f;
}

void KovaMod_SahEngine::setBpm (float newBpm) noexcept
{
    KovaMod2_EngineBase::setBpm (newBpm);
    sourceRamp.setBpm (newBpm);
    samplingRamp.setBpm (newBpm);
    tempoChanged = true;
}

void KovaMod_SahEngine::syncPhaseToPpq (float ppq) noexcept
{
    for (auto* ramp : { &sourceRamp, &samplingRamp })
        if (ramp->synced)
            ramp->syncToPpq (ppq);
}

// Reads the sync switch from the record, so the callers set the ramp's own flag from it as well.
float KovaMod_SahEngine::sourceHz() const noexcept
{
    const auto setting = readLimited (params.sourceRate, 0.0f, 1.0f);
    return knobRateHz (params.sourceSync.load(), setting, sourceRamp.getBpm(), sourceTopRate);
}

float KovaMod_SahEngine::samplingHz() const noexcept
{
    const auto setting = readLimited (params.sampleRate, 0.0f, 1.0f);
    return knobRateHz (params.sampleSync.load(), setting, samplingRamp.getBpm(), samplingTopRate);
}

void KovaMod_SahEngine::updateSourceRate() noexcept
{
    sourceRamp.synced = params.sourceSync.load();
    sourceRamp.setTargetRate (sourceHz());
}

void KovaMod_SahEngine::updateRates() noexcept
{
    sourceRamp.synced = params.sourceSync.load();
    samplingRamp.synced = params.sampleSync.load();
    sourceRamp.setRateNow (sourceHz());
    samplingRamp.setRateNow (samplingHz());
}

// Carries its position from block to block, so the points shown wander through it: at 480 samples
// it takes 0 and 256, then 32 and 288. n must not be 0, which generate ensures by returning early.
void KovaMod_SahEngine::publishDisplay (const float* y, int n) noexcept
{
    auto i = displayPosition % n;
    params.displayValues[0].exchange (y[i]);
    i = (i + displayStride) % n;
    params.displayValues[1].exchange (y[i]);
    displayPosition = (i + displayStride) % n;
}

void KovaMod_SahEngine::generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                  int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);

    if (n == 0 || output.getNumChannels() == 0)
        return;

    if (playing)
        syncPhaseToPpq (ppq);

    if (params.sourceRateChanged.exchange (false))
        updateSourceRate();

    // A synced rate follows the tempo at once, or a synced division would drift off the grid.
    if (params.sampleRateChanged.exchange (false) || (std::exchange (tempoChanged, false) && (sourceRamp.synced || samplingRamp.synced)))
        updateRates();

    const auto wave = readIndex (params.sourceWave, 0, noiseWave);

    if (wave < noiseWave)
    {
        const auto offset = readLimited (params.sourcePhase, 0.0f, maxPhaseOffset);

        if (offset != sourceRamp.phaseOffset)
            sourceRamp.phaseOffset = offset;
    }

    // Only the clock's end phase is read, so its per-sample phases are never written.
    samplingRamp.advance (n);
    const auto p = samplingRamp.phase;
    auto* y = output.getChannelPointer (0);
    // The old value covers the whole block first; negative values play as 0, though held itself
    // keeps its sign.
    juce::FloatVectorOperations::fill (y, juce::jmax (held, 0.0f), n);

    // The clock wrapped when its phase fell back, or when it ran a whole cycle or more.
    const auto q = samplingRamp.getTargetRate() / samplingRamp.getSampleRate();

    // The second test catches a clock that ran past its starting phase again. At 299 Hz and 48 kHz
    // a 512-sample block spans about 3.2 cycles, and only the last wrap takes a value.
    if (previousSamplingPhase > p || (float) n * q >= 1.0f)
    {
        // The clock wrapped m samples before the block's end: the new value holds from there.
        // The source wave is read at that one sample only.
        const auto m = q > 0.0f ? (int) juce::jmin (std::fmod (p, 1.0f) / q, (float) n) : 0;
        // With a phase of 0.1 and a step of 0.001, the wrap lies about 100 samples back, so in a
        // 512-sample block k is about 411.
        const auto k = n - 1 - juce::jlimit (0, n - 1, m);

        if (wave < noiseWave)
            held = readShape (*sourceShapes[(size_t) wave], sourceRamp.advanceReading (n, k));
        else
            held = random.nextFloat();

        juce::FloatVectorOperations::fill (y + k, juce::jmax (held, 0.0f), n - k);
    }
    else if (wave < noiseWave)
    {
        // The source has to move on without a pick too, or the next one would read it too early in
        // its wave. Under noise it stands still.
        sourceRamp.advance (n);
    }

    previousSamplingPhase = p;

    // The lag runs in place on the output, so held stays the unsmoothed value while the display
    // shows the smoothed one.
    if (const auto smooth = readLimited (params.smooth, 0.0f, 1.0f); smooth > 0.0f)
    {
        const auto k = LagSmoother::coefficientFor (smooth, sahSmoothExponent, (float) spec.sampleRate);
        smoother.setCoefficients (k, k);
        smoother.process (output.getSubBlock (0, (size_t) n).getSingleChannelBlock (0), n);
    }

    publishDisplay (y, n);
}

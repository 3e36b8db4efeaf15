/*
 * Plays one table shape per cycle and draws the next when the phase falls back between the ends of
 * two blocks. generate first settles rate and start phase from the record's change flags, then
 * runs the ramp and fills the whole block with the current shape. If the cycle turned over,
 * startCycle draws anew and renderCycleStart overwrites the block's tail. A shapeIndex of -1 means
 * nothing has been drawn yet.
 */
#include "modulation/KovaMod_ProbLfoEngine.h"

namespace
{
    constexpr float probLfoTopRate = 20.0f;
    constexpr int defaultWeight = 50;
}

KovaMod_ProbLfoEngine::KovaMod_ProbLfoEngine (ProbLfoParams& record, int unit)
    : KovaMod2_EngineBase (unit), params (record)
{
    // Equal weights make the draw even until the record first flags a change.
    weights.fill (defaultWeight);
    buildWaveTables();
}

void KovaMod_ProbLfoEngine::buildWaveTables()
{
    for (size_t w = 0; w < shapes.size(); ++w)
        shapes[w] = &sharedShapeTable (KovaMod_LfoEngine::waveShapes[w]);
}

void KovaMod_ProbLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);
    ramp.prepare (newSpec);
    ramp.setBpm (bpm);
    reseedRandomly();
    shapeIndex = -1;
    // The highest phase, so that the first block counts as a wrap and starts a cycle.
    previousPhase = 1.0f;
}

void KovaMod_ProbLfoEngine::reset()
{
    ramp.phase = 0.0f;
    previousPhase = 1.0f;
    shapeIndex = -1;
}

void KovaMod_ProbLfoEngine::setBpm (float newBpm) noexcept
{
    KovaMod2_EngineBase::setBpm (newBpm);
    ramp.setBpm (newBpm);
    // The rate is not touched here: generate maps it again at its next block, from the drawn
    // choice or from the knob.
    tempoChanged = true;
}

void KovaMod_ProbLfoEngine::syncPhaseToPpq (float ppq) noexcept
{
    if (ramp.synced)
        ramp.syncToPpq (ppq);
}

// Takes the record's sync switch into the ramp along with the knob's rate. Dropping the drawn
// choice makes later tempo changes follow the knob until a new draw.
void KovaMod_ProbLfoEngine::updateRate() noexcept
{
    ramp.synced = params.sync.load();
    const auto setting = readLimited (params.rate, 0.0f, 1.0f);
    const auto hz = knobRateHz (ramp.synced, setting, ramp.getBpm(), probLfoTopRate);
    ramp.setTargetRate (std::abs (hz));
    drawnRateChoice = -1.0f;
}

float KovaMod_ProbLfoEngine::rangeChoiceHz (float choice) const noexcept
{
    // A free choice maps linearly from 0.01 to 20 Hz, so 0.5 gives 10.005 Hz.
    return ramp.synced ? syncRateToHz (choice, ramp.getBpm()) : choice * 19.99f + 0.01f;
}

void KovaMod_ProbLfoEngine::randomRate() noexcept
{
    if (! params.rateRangeOn.load())
    {
        updateRate();
        return;
    }

    const auto lo = read (params.rateRangeMin);
    const auto hi = read (params.rateRangeMax);
    // With limits 0.2 and 0.6, a random 0.5 gives choice 0.4, which is 8.006 Hz when free. Limits
    // in reverse order still draw between the two.
    drawnRateChoice = juce::jlimit (0.0f, 1.0f, lo + random.nextFloat() * (hi - lo));
    ramp.setTargetRate (rangeChoiceHz (drawnRateChoice));
}

// The fixed phase is returned as read, so callers limit the result to maxPhaseOffset.
float KovaMod_ProbLfoEngine::randomPhase() noexcept
{
    if (! params.phaseRangeOn.load())
        return read (params.phase);

    const auto lo = read (params.phaseRangeMin);
    const auto hi = read (params.phaseRangeMax);
    return juce::jlimit (0.0f, 1.0f, lo + random.nextFloat() * (hi - lo));
}

int KovaMod_ProbLfoEngine::pickShape() noexcept
{
    // Weights are read again only when flagged, and one below 0.01 counts as 0.
    if (params.weightsChanged.exchange (false))
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = (int) (readLimited (params.weight[i], 0.0f, 1.0f) * 100.0f);

    auto total = 0;

    for (auto w : weights)
        total += w;

    if (total == 0)
        return random.nextInt (numShapes);

    const auto h = random.nextInt (total);
    auto c = 0;

    // Walks the running sum until it passes h. With weights 50, 0, 50 and the rest 0, h from 0 to
    // 49 picks shape 0 and 50 to 99 picks shape 2; a weight of 0 is never picked.
    for (int i = 0; i < numShapes; ++i)
    {
        if (h < c + weights[(size_t) i])
            return i;

        c += weights[(size_t) i];
    }

    return numShapes - 1;
}

void KovaMod_ProbLfoEngine::startCycle() noexcept
{
    reseedRandomly();
    shapeIndex = pickShape();
    randomLevel = random.nextFloat();

    if (params.rateRangeOn.load())
        randomRate();

    // The cycle's start phase holds until the next cycle begins.
    ramp.phaseOffset = juce::jlimit (0.0f, maxPhaseOffset, randomPhase());
}

// Must follow startCycle, as it uses the new cycle's rate, shape and offset. At 2 Hz and 48 kHz a
// phase of 0.005 is about 120 samples, so a 512-sample block is redrawn from about sample 392. A
// rate of 0 redraws the whole block.
void KovaMod_ProbLfoEngine::renderCycleStart (float* y, int n) noexcept
{
    // The new cycle starts where the phase wrapped: l samples before the block's end.
    const auto h = ramp.getTargetRate() / ramp.getSampleRate();
    const auto sinceWrap = h > 0.0f ? (int) juce::jmin (std::fmod (ramp.phase, 1.0f) / h, (float) n) : n;
    const auto w = juce::jlimit (0, n - 1, n - sinceWrap);

    if (shapeIndex == randomLevelShape)
    {
        // The random level lasts only to the end of this block; the next one reads the shape's
        // table.
        juce::FloatVectorOperations::fill (y + w, randomLevel, n - w);
        return;
    }

    const auto& table = *shapes[(size_t) shapeIndex];

    for (int j = 0; j < n - w; ++j)
        y[w + j] = readShape (table, std::fmod ((float) j * h + ramp.phaseOffset, 1.0f));
}

void KovaMod_ProbLfoEngine::generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                      int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);

    if (n == 0 || output.getNumChannels() == 0)
        return;

    if (playing && ramp.synced)
        ramp.syncToPpq (ppq);

    if (params.rateRangeChanged.exchange (false))
        randomRate();

    if (params.phaseRangeChanged.exchange (false))
        ramp.phaseOffset = juce::jlimit (0.0f, maxPhaseOffset, randomPhase());

    // Handled after the ranges, so a knob change in the same block replaces the drawn rate until
    // the next draw.
    if (params.rateChanged.exchange (false))
        updateRate();

    // A synced rate follows the tempo, or it would drift off the grid.
    if (std::exchange (tempoChanged, false) && ramp.synced)
    {
        // Mapping the same choice at the new tempo keeps the cycle's drawn division.
        if (drawnRateChoice >= 0.0f)
            ramp.setTargetRate (rangeChoiceHz (drawnRateChoice));
        else
            updateRate();
    }

    // With the phase range off the offset follows the knob at every block.
    if (! params.phaseRangeOn.load())
    {
        const auto offset = readLimited (params.phase, 0.0f, maxPhaseOffset);

        if (offset != ramp.phaseOffset)
            ramp.phaseOffset = offset;
    }

    auto* phases = scratch().floats (0);
    ramp.process (juce::dsp::AudioBlock<float> (&phases, 1, (size_t) n), n);

    // The table lookup below needs a drawn shape, so this cannot wait for the wrap test.
    if (shapeIndex < 0)
        startCycle();

    auto* y = output.getChannelPointer (0);
    const auto& table = *shapes[(size_t) juce::jlimit (0, numShapes - 1, shapeIndex)];

    for (int j = 0; j < n; ++j)
        y[j] = readShape (table, phases[j]);

    // A phase set back by the transport counts as a new cycle too.
    if (ramp.phase < previousPhase)
    {
        startCycle();
        renderCycleStart (y, n);
    }

    previousPhase = ramp.phase;

    // Inverting comes before squaring, and the order changes the result: 0.25 becomes 0.75 and
    // then 0.5625, where squaring first would give 0.9375.
    if (params.phaseInvert.load())
        for (int j = 0; j < n; ++j)
            y[j] = 1.0f - y[j];

    // As the switches are named in the record: "saturate" squares, "square" saturates.
    if (params.saturate.load())
        juce::FloatVectorOperations::multiply (y, y, n);

    if (params.square.load())
        for (int j = 0; j < n; ++j)
            y[j] = tanhSaturate (2.0f * y[j]);

    const auto highest = juce::FloatVectorOperations::findMaximum (y, n);
    params.displayLevel.exchange (highest + random.nextFloat() * 0.000001f);
}

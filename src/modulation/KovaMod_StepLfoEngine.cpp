/*
 * Plays a pattern of steps, each with its own wave, level and rate. The cycle ramp spans the whole
 * pattern and decides which step is due; the step ramp runs the wave inside a step and starts from
 * 0 at each change. generate renders the old step up to the sample decideChange returns and the
 * new step from there, so a block holds at most one change. currentStep is the place in the cycle,
 * while activeStep is the step the window maps it to, whose settings play.
 */
#include "modulation/KovaMod_StepLfoEngine.h"

namespace
{
    constexpr float dottedFactor = 0.67f; // not exactly 2/3
    constexpr double stepScale = 15.99999999;
    constexpr double loopLookAhead = 0.015;
    constexpr int loopRestartLead = 10;

    // The scale is just under 16 so that a phase of 1.0 still gives step 15. A phase exactly on a
    // boundary belongs to the step before: 0.5 gives 7, 0.51 gives 8.
    int stepOf (double x) noexcept
    {
        return juce::jlimit (0, 15, (int) (juce::jmax (x, 0.0) * stepScale));
    }

    // Groups of three from the fastest: straight, the triplet of the next longer, dotted.
    KovaMod_StepLfoEngine::Division tripleGroup (float fastest, int indexInGroups) noexcept
    {
        // Each group halves the one before: from 32, indices 3, 4 and 5 give 16 with factor 1, 8
        // with 1.5 and 16 with 0.67.
        const auto k = indexInGroups / 3;
        const auto straight = fastest / (float) (1 << k);

        switch (indexInGroups % 3)
        {
            case 0:  return { straight, 1.0f };
            case 1:  return { straight * 0.5f, 1.5f };
            default: return { straight, dottedFactor };
        }
    }
}

KovaMod_StepLfoEngine::Division KovaMod_StepLfoEngine::speedDivision (int speed) noexcept
{
    speed = juce::jlimit (0, numSpeeds - 1, speed);

    if (speed < 21)
        return tripleGroup (32.0f, speed);

    // Past the groups only straight divisions follow, each half the last: speed 21 gives 0.25 and
    // 22 gives 0.125.
    return { 0.25f / (float) (1 << (speed - 21)), 1.0f };
}

// Choices count from 1 here; 0 means no division of its own and is dealt with in publishStepRates.
KovaMod_StepLfoEngine::Division KovaMod_StepLfoEngine::stepRateDivision (int choice) noexcept
{
    choice = juce::jlimit (1, numStepRates, choice);

    if (choice < numStepRates)
        return tripleGroup (64.0f, choice - 1);

    return { 0.25f, 1.0f };
}

KovaMod_StepLfoEngine::KovaMod_StepLfoEngine (StepLfoParams& record, int unit)
    : KovaMod2_EngineBase (unit), params (record)
{
    cycleRamp.synced = true;
    buildWaveTables();
    updateSpeed();
}

void KovaMod_StepLfoEngine::buildWaveTables()
{
    // The order repeats past the last step, so a window that runs over the end needs no wrapping:
    // with 16 steps, entry 17 is step 1.
    for (size_t i = 0; i < stepOrder.size(); ++i)
        stepOrder[i] = (int) i % numSteps;

    for (size_t w = 0; w < stepShapes.size(); ++w)
        stepShapes[w] = &sharedShapeTable (waveShapes[w]);
}

void KovaMod_StepLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);
    cycleRamp.prepare (newSpec);
    stepRamp.prepare (newSpec);
    cycleRamp.setBpm (bpm);
    stepRamp.setBpm (bpm);
    cycleRamp.synced = true;
    // Only the cycle is set from the song position; the step ramp gets its rate in Hz and is
    // restarted by generate.
    stepRamp.synced = false;
    updateSpeed();
}

void KovaMod_StepLfoEngine::reset()
{
    // No position equals -1, so the next playing block finds a change at once, and a previous
    // phase of -1 cannot be taken for a wrap.
    currentStep = -1;
    cycleCount = 0;
    cycleRamp.phase = 0.0;
    previousCyclePhase = -1.0;
}

void KovaMod_StepLfoEngine::setBpm (float newBpm) noexcept
{
    KovaMod2_EngineBase::setBpm (newBpm);
    cycleRamp.setBpm (newBpm);
    stepRamp.setBpm (newBpm);
    updateSpeed();

    // The per-step divisions are tempo divisions too: they follow the tempo like the speed.
    params.stepRatesChanged.exchange (true);
}

void KovaMod_StepLfoEngine::syncPhaseToPpq (float ppq) noexcept
{
    cycleRamp.syncToPpq (ppq);
}

void KovaMod_StepLfoEngine::updateSpeed() noexcept
{
    auto r = speedDivision (params.speed.load()).hz ((float) cycleRamp.getBpm());

    // A rate that is not finite becomes nearly a standstill, so no bad number reaches the ramps.
    if (! std::isfinite (r))
        r = 1.0e-7f;

    baseStepRate = std::abs (r);
    stepRamp.setTargetRate (baseStepRate);
    // One cycle passes all the steps: with 16 of them, 8 steps per second make a cycle rate of 0.5
    // Hz.
    cycleRamp.setTargetRate (baseStepRate / numSteps);
}

// Choice 0 publishes 0 Hz, which readStep takes as a sign to use the pattern's speed.
void KovaMod_StepLfoEngine::publishStepRates() noexcept
{
    for (size_t i = 0; i < (size_t) numSteps; ++i)
    {
        const auto choice = juce::jlimit (0, numStepRates, params.stepRate[i].load());
        auto hz = choice == 0 ? 0.0f : stepRateDivision (choice).hz ((float) cycleRamp.getBpm());

        if (! std::isfinite (hz))
            hz = 1.0f;

        params.publishedRates[i].exchange (hz);
    }
}

// The rate sets how fast the wave repeats inside the step, not how long the step lasts. Mode 0
// takes the published rate, otherwise a factor of the base rate: factor 2 at 8 Hz gives 16 Hz.
KovaMod_StepLfoEngine::StepSettings KovaMod_StepLfoEngine::readStep (int step) const noexcept
{
    const auto i = (size_t) juce::jlimit (0, numSteps - 1, step);
    StepSettings s;
    s.wave = readIndex (params.stepWave[i], 0, numWaves - 1);
    s.level = readLimited (params.stepValue[i], 0.0f, 1.0f);
    s.on = read (params.stepOn[i]) > 0.5f;
    s.rate = params.stepRateMode.load() == 0 ? read (params.publishedRates[i])
                                             : read (params.stepRateFactor[i]) * baseStepRate;

    if (s.rate == 0.0f)
        s.rate = baseStepRate;

    return s;
}

// windowSize is one less than the number of steps in the window: 3 means four steps. Adding the
// length before the second remainder keeps a negative position in range, so -1 maps to 3.
int KovaMod_StepLfoEngine::windowStep (int position) const noexcept
{
    const auto inWindow = ((position % (windowSize + 1)) + windowSize + 1) % (windowSize + 1);
    return stepOrder[(size_t) (windowStart + inWindow)];
}

// Returns the sample where the new step begins, or -1 to play the old one through the block. It
// also updates currentStep and activeStep, so the old step's settings must be read beforehand.
// While a loop jump is pending the step is held.
int KovaMod_StepLfoEngine::decideChange (const double* cycle, int loopRestartSample, bool loopPending, int n) noexcept
{
    const auto a = currentStep;
    const auto b = loopPending ? a : stepOf (cycle[n - 1]);

    if (loopRestartSample != -1)
    {
        // The loop jumps back: the step of the position just after the jump plays from there.
        auto x = (float) cycleRamp.phase + (float) loopLookAhead;
        x -= std::floor (x);
        const auto c = (double) x * stepScale;
        auto e = c - std::floor (c);

        // Turns the fraction into the distance to the nearest boundary: at 4.95 it becomes 0.05
        // and f is 5. Far from a boundary, as at 4.5, the result is -1 and the step chosen here is
        // first heard in the next block.
        if (e > 0.9)
            e = 1.0 - e;

        const auto f = (int) std::floor (c + 0.5);
        currentStep = f;
        cycleCount = 0;
        activeStep = windowStep (f);
        return e < 0.3 ? juce::jlimit (0, n - 1, loopRestartSample - loopRestartLead) : -1;
    }

    if (a == b)
        return -1;

    auto k = 0;

    // The block's last sample already lies in another step, so the search ends before n.
    while (k < n && stepOf (cycle[k]) == a)
        ++k;

    currentStep = b;
    // Counting on over whole cycles lets a window that does not divide the pattern run through:
    // with 16 steps and a window of six, the second cycle begins on the window's fifth step.
    activeStep = windowStep (b + numSteps * cycleCount);
    return juce::jlimit (0, n - 1, k - changeLookAhead);
}

void KovaMod_StepLfoEngine::startStepRamp (const StepSettings& step, int from, int numSamples) noexcept
{
    if ((double) step.rate != stepRamp.getTargetRate())
        stepRamp.setTargetRate (step.rate);

    // Phases are written from this sample on, so those of the old step before the change stay as
    // they are.
    auto* phases = scratch().doubles (stepChannel) + from;
    stepRamp.process (juce::dsp::AudioBlock<double> (&phases, 1, (size_t) (numSamples - from)), numSamples - from);
}

void KovaMod_StepLfoEngine::renderStep (const StepSettings& step, float* y, int from, int to) noexcept
{
    if (! step.on)
    {
        juce::FloatVectorOperations::fill (y + from, 0.0f, to - from);
        return;
    }

    if (step.wave == levelOnlyWave)
    {
        juce::FloatVectorOperations::fill (y + from, step.level, to - from);
        return;
    }

    const auto& table = *stepShapes[(size_t) step.wave];
    const auto* phases = scratch().doubles (stepChannel);

    for (int j = from; j < to; ++j)
        y[j] = step.level * readShape (table, (float) phases[j]);
}

void KovaMod_StepLfoEngine::generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                                      int loopRestartSample, bool loopPending, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);

    // A stopped block returns before any ramp, flag or step is touched.
    if (! playing || n == 0 || output.getNumChannels() == 0)
        return;

    syncPhaseToPpq (ppq);

    if (params.speedChanged.exchange (false))
        updateSpeed();

    if (params.stepRatesChanged.exchange (false))
        publishStepRates();

    windowStart = readIndex (params.startStep, 0, numSteps - 1);
    windowSize = readIndex (params.size, 0, numSteps - 1);
    const auto swingSetting = readLimited (params.swing, 0.0f, 1.0f);
    // Read after the rates are published, which it may use, and before decideChange moves
    // activeStep.
    const auto before = readStep (activeStep);

    if (swingSetting != 0.5f)
        swing.setSwingPoint (swingSetting * 1.5 + 0.3);

    auto* cycle = scratch().doubles (cycleChannel);
    cycleRamp.process (juce::dsp::AudioBlock<double> (&cycle, 1, (size_t) n), n);

    // Compares the ramp's own phase, which swing does not alter. Swing bends only the block's
    // copy, from which the step changes are then found.
    if (cycleRamp.phase < previousCyclePhase)
        ++cycleCount;

    previousCyclePhase = cycleRamp.phase;

    if (swingSetting != 0.5f)
        swing.apply (cycle, n);

    const auto changeAt = decideChange (cycle, loopRestartSample, loopPending, n);
    auto* y = output.getChannelPointer (0);
    // Runs over the whole block because the change may not come; if it does, the phase is set to 0
    // and the part after it is written again.
    startStepRamp (before, 0, n);

    if (changeAt < 0)
    {
        renderStep (before, y, 0, n);
    }
    else
    {
        renderStep (before, y, 0, changeAt);
        const auto after = readStep (activeStep);
        stepRamp.phase = 0.0;
        startStepRamp (after, changeAt, n);
        renderStep (after, y, changeAt, n);
    }

    params.currentStep.exchange (activeStep);
}

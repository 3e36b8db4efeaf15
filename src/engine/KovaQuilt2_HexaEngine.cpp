/*
 * Walks a centre cell and a ring of six cells by weighted random choice and turns each triggered
 * step into one event. A step first restarts the walk if due, narrows the modulation view, loads
 * the weights and moves the cell; then it draws whether the step sounds, and makeNote builds the
 * note from the cell's pitch, the common controls, accent, slur and octave. The current cell, the
 * working weights, the modulation view and the random generator are shared by these methods, so
 * the order within a step matters. setModulationBlock has to supply a block's sources before its
 * steps run.
 */
#include "engine/KovaQuilt2_HexaEngine.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr int numRingCells = 6;
    constexpr int maxWeight = 100;

    /** Step actions from a ring cell, in the order of their weights. */
    enum class StepAction
    {
        clockwise,     // ">"
        anticlockwise, // "<"
        stay,          // "="
        randomCell,    // "?"
        toCentre       // "C"
    };

    /** Gate of a slurred note, in steps: it overlaps the next step so the notes join. */
    constexpr double slurGate = 1.25;
    /** Largest gate of an unslurred note: it ends before the next step begins. */
    constexpr double maxGate = 0.99;
    /** A modulated trigger probability never reaches exactly 0. */
    constexpr float minModulatedTrigProb = 1.0e-7f;

    /** Truncates toward zero into lo..hi; NaN gives lo, so bad stored values cannot reach an int cast. */
    int truncateInto (double x, int lo, int hi) noexcept
    {
        // Written as a negated comparison so that NaN, for which it is false, takes this branch.
        // In range, 3.9 becomes 3 and -2.7 becomes -2.
        if (! (x >= (double) lo))
            return lo;

        if (x >= (double) hi)
            return hi;

        return (int) x;
    }

    /** NaN-safe clamp of a double into lo..hi (NaN gives lo). */
    double clampInto (double x, double lo, double hi) noexcept
    {
        if (! (x >= lo))
            return lo;

        return x > hi ? hi : x;
    }

    /** A stored weight 0..1 as an integer weight 0..100: times 100 in single precision,
        rounded to nearest with ties to even (the default rounding mode). */
    int toIntegerWeight (float value) noexcept
    {
        // Ties to even: 0.125 scales to 12.5 and gives 12, while 0.375 scales to 37.5 and gives
        // 38.
        const auto scaled = value * 100.0f;

        // Catches NaN as well as negative values.
        if (! (scaled >= 0.0f))
            return 0;

        return scaled >= (float) maxWeight ? maxWeight : (int) std::nearbyint (scaled);
    }

    // Closes the ring 1..6 for moves of one cell: 7 becomes 1 and 0 becomes 6. A larger jump would
    // not keep its overshoot.
    int wrapRingCell (int cell) noexcept
    {
        if (cell > numRingCells)
            return 1;

        return cell < 1 ? numRingCells : cell;
    }
}

KovaQuilt2_HexaEngine::KovaQuilt2_HexaEngine (HexaParams& p)
    : params (p)
{
}

void KovaQuilt2_HexaEngine::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
}

void KovaQuilt2_HexaEngine::reset()
{
    // With no current cell, the next triggered step lands on the centre instead of drawing a move.
    currentCell = noCell;
    random.setSeedRandomly();
}

void KovaQuilt2_HexaEngine::setModulationBlock (ModSourceView block)
{
    modBlock = block;
    // modView starts as the whole block; each triggered step narrows it again from modBlock, so
    // one step's narrowing does not carry over to the next.
    modView = block;
}

void KovaQuilt2_HexaEngine::step (const SeqStepContext& context, SeqStepResult& result)
{
    auto& out = result.out;

    // An untriggered step still adds an event, but leaves the walk where it is and draws no random
    // number.
    if (! context.trigger)
    {
        out.push_back (NoteEvent {});
        return;
    }

    const auto stepCounter = context.stepCounter;
    const auto resetCount = context.resetCount;

    // With a reset count of 16, the walk restarts at steps 16, 32 and so on. Step 0 is left out,
    // and a count of 0 turns restarts off, which also keeps the modulo from dividing by zero.
    if (resetCount > 0 && stepCounter > 0 && stepCounter % resetCount == 0)
    {
        currentCell = noCell;
        random.setSeedRandomly();
    }

    const auto snapshot = context.snapshot;
    jassert (snapshot >= 0 && snapshot < HexaParams::numSnapshots);
    const auto& snap = params.snapshots[(size_t) juce::jlimit (0, HexaParams::numSnapshots - 1, snapshot)];

    // The view of this block's sources; the step's sample must lie inside it.
    const auto sampleOffset = context.sampleOffset;
    const auto viewLength = juce::jmin ((int) modBlock.getNumSamples(), context.numSamples);
    modView = modBlock.upTo (viewLength);
    // With a view of 64 samples, an offset of 64 reads sample 63. An empty view has no last sample
    // to hold to, so the offset passes unchanged.
    const auto sample = viewLength > 0 ? juce::jmin (sampleOffset, viewLength - 1) : sampleOffset;

    // Has to come before the cell choice and makeNote, which both draw from these working copies.
    loadWeights (snap);

    // The cell moves before the trigger is drawn, so the walk and its display advance even on
    // steps that turn out silent.
    currentCell = currentCell == noCell ? centreCell : chooseNextCell (snap, sample);
    result.stepDisplay = currentCell;

    if (! triggerSounds (snap))
    {
        out.push_back (NoteEvent {});
        return;
    }

    // Two offsets go along: the limited sample reads the modulation, while the original offset
    // places the note in the block.
    out.push_back (makeNote (snap, context.ctrl, sample, context.samplesPerTick * context.stepTicks, sampleOffset));
}

// Relies on currentCell having been chosen for this step. The random draws run in a fixed order,
// accent, slur, then octave, so swapping the calls would change which draw decides what.
NoteEvent KovaQuilt2_HexaEngine::makeNote (const HexaSnapshot& snap, const SeqCtrlSnapshot& ctrl, int sample,
                                           double stepSamples, int sampleOffset) noexcept
{
    StepValues values;
    modulateStepValues (snap, ctrl, values, sample);

    const auto octave = chooseOctave (snap, sample);
    // modulateStepValues has already turned the probability into 0 or 1; 0.5 merely separates the
    // two.
    const auto slur = values.slurProb > 0.5;
    // For a step of 6000 samples, a gate of 0.5 lasts 3000, a gate of 1 is held to 5940, and a
    // slur lasts 7500 whatever the gate control says.
    const auto gate = slur ? slurGate : clampInto (values.gate, 0.0, maxGate);
    const auto length = truncateInto (stepSamples * gate, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
    const auto accent = values.accentProb > 0.5;
    // Accent closes part of the gap to full velocity: 0.6 with an accent of 0.5 becomes 0.8, so
    // values within 0..1 cannot pass 1.
    const auto velocity = (float) (accent ? values.velocity + (1.0 - values.velocity) * values.accent
                                          : values.velocity);

    // A velocity of zero, below zero or NaN, or a length under one sample, yields the default
    // event instead of a note.
    if (! (velocity > 0.0f) || length < 1)
        return {};

    NoteEvent event;
    event.sampleOffset = sampleOffset;
    event.tie = slur;
    event.lengthSamples = length;
    event.velocity = velocity;
    // Each part is limited on its own, not the sum: pitch 7, two octaves up and a shift of -5 land
    // 26 semitones above the base note.
    event.note = baseNote
                 + truncateInto (values.pitch, 0, 12)
                 + juce::jlimit (-24, 24, 12 * octave)
                 + truncateInto (values.pitchShift, -24, 24);
    return event;
}

// Takes integer copies of the stored weights, so later draws in this step do not see a parameter
// change made meanwhile. Modulation is added afterwards, on separate results.
void KovaQuilt2_HexaEngine::loadWeights (const HexaSnapshot& snap) noexcept
{
    for (size_t i = 0; i < (size_t) HexaSnapshot::numStepActs; ++i)
        stepActWeights[i] = toIntegerWeight (snap.stepAct[i].load());

    for (size_t i = 0; i < (size_t) HexaSnapshot::numCenterStepActs; ++i)
        centerStepWeights[i] = toIntegerWeight (snap.centerStepAct[i].load());

    for (size_t i = 0; i < (size_t) HexaSnapshot::numStepOcts; ++i)
        stepOctWeights[i] = toIntegerWeight (snap.stepOct[i].load());
}

// The two kinds of cell read their weights differently: from the centre a weight belongs to a
// destination cell, from the ring it belongs to a relative action.
int KovaQuilt2_HexaEngine::chooseNextCell (const HexaSnapshot& snap, int sample) noexcept
{
    jassert (currentCell >= 0 && currentCell < numCells);

    if (currentCell == centreCell)
    {
        const auto weights = snap.centerStepActAnyModActive.load()
                                 ? modulatedWeights (snap, WeightKind::centerStepAct, sample)
                                 : centerStepWeights;
        // The index drawn is itself the next cell, 0 to 6.
        const auto position = weightedChoice (weights, HexaSnapshot::numCenterStepActs);

        // An all-zero row never stays at the centre.
        return position < 0 ? random.nextInt (numRingCells) + 1 : juce::jmin (position, numRingCells);
    }

    const auto weights = snap.stepActAnyModActive.load()
                             ? modulatedWeights (snap, WeightKind::stepAct, sample)
                             : stepActWeights;
    auto action = weightedChoice (weights, HexaSnapshot::numStepActs);

    // With every weight at zero, all five actions become equally likely.
    if (action < 0)
        action = random.nextInt (HexaSnapshot::numStepActs);

    switch ((StepAction) action)
    {
        case StepAction::clockwise:     return wrapRingCell (currentCell + 1);
        case StepAction::anticlockwise: return wrapRingCell (currentCell - 1);
        case StepAction::stay:          return currentCell;
        case StepAction::randomCell:    return random.nextInt (numRingCells) + 1;
        case StepAction::toCentre:      return centreCell;
    }

    return currentCell;
}

// Returns the weights of one kind with modulation added, leaving the working copies untouched.
// Callers come here when the group's any-flag is set; the entry flags then decide which weights
// move.
KovaQuilt2_HexaEngine::Weights KovaQuilt2_HexaEngine::modulatedWeights (const HexaSnapshot& snap,
                                                                        WeightKind kind,
                                                                        int sample) const noexcept
{
    const Weights* working = &stepActWeights;
    const std::atomic<float>* depths = snap.stepActDepth.data();
    const std::atomic<int>* sources = snap.stepActSource.data();
    const std::atomic<bool>* active = snap.stepActModActive.data();
    int count = HexaSnapshot::numStepActs;

    if (kind == WeightKind::centerStepAct)
    {
        working = &centerStepWeights;
        depths = snap.centerStepActDepth.data();
        sources = snap.centerStepActSource.data();
        active = snap.centerStepActModActive.data();
        count = HexaSnapshot::numCenterStepActs;
    }
    else if (kind == WeightKind::stepOct)
    {
        working = &stepOctWeights;
        depths = snap.stepOctDepth.data();
        sources = snap.stepOctSource.data();
        active = snap.stepOctModActive.data();
        count = HexaSnapshot::numStepOcts;
    }

    // Entries past the group's count stay zero.
    Weights result {};

    for (int i = 0; i < count; ++i)
    {
        const auto w = (*working)[(size_t) i];

        if (active[i].load())
        {
            // Weights have a single slot, so the second source is passed with depth 0.
            const auto m = amount (sources[i].load(), (double) depths[i].load(), 0, 0.0, sample);
            // The amount counts in full weight ranges: weight 40 with an amount of 0.25 becomes
            // 65, and with -0.5 it stops at 0.
            result[(size_t) i] = truncateInto (m * 100.0 + (double) w, 0, maxWeight);
        }
        else
        {
            result[(size_t) i] = juce::jlimit (0, maxWeight, w);
        }
    }

    return result;
}

// Fills in all values of the step and also draws accent and slur, so calling it twice for a step
// would advance the random generator twice.
void KovaQuilt2_HexaEngine::modulateStepValues (const HexaSnapshot& snap, const SeqCtrlSnapshot& ctrl,
                                                StepValues& values, int sample) noexcept
{
    const auto cell = (size_t) currentCell;
    values.pitch = (double) snap.pitch[cell].load();

    if (snap.pitchModActive[cell].load())
    {
        const auto& src = snap.pitchSource[cell];
        const auto& dep = snap.pitchDepth[cell];
        const auto m = amount (src[0].load(), (double) dep[0].load(), src[1].load(), (double) dep[1].load(), sample);
        // A full amount spans the 12 semitones, and adding 0.5 before the floor rounds to the
        // nearest one: pitch 5 with an amount of 0.3 gives 9.1, hence 9.
        values.pitch = clampInto (std::floor (values.pitch + 12.0 * m + 0.5), 0.0, 12.0);
    }

    // The common controls; each moves only when its own group is modulated.
    auto control = [this, &ctrl, sample] (SeqCtrlGroup group, auto&& law)
    {
        const auto& mv = ctrl[group];
        const auto v = (double) mv.value.load();

        // Without modulation the stored value is returned as it is, without the law's limits;
        // makeNote limits gate and pitch shift itself.
        if (! mv.modActive.load())
            return v;

        return law (v, amount (mv.source[0].load(), (double) mv.depth[0].load(),
                               mv.source[1].load(), (double) mv.depth[1].load(), sample));
    };

    auto unitLaw = [] (double v, double m) { return clampInto (v + m, 0.0, 1.0); };

    values.velocity = control (SeqCtrlGroup::velo, unitLaw);
    values.gate = control (SeqCtrlGroup::gate, unitLaw);
    values.accent = control (SeqCtrlGroup::acc, unitLaw);
    // An amount of 0.5 is enough to move a shift of 0 to the limit of 24, as 24.25 is floored.
    // Flooring goes downward, so an amount of -0.1 gives -5 while 0.1 gives 4.
    values.pitchShift = control (SeqCtrlGroup::pShift, [] (double v, double m)
                                 { return clampInto (std::floor (v + 48.5 * m), -24.0, 24.0); });

    values.accentProb = (double) snap.accProb.load();
    values.slurProb = (double) snap.slurProb.load();

    if (snap.accProbModActive.load())
        values.accentProb = unitLaw (values.accentProb,
                                     amount (snap.accProbSource[0].load(), (double) snap.accProbDepth[0].load(),
                                             snap.accProbSource[1].load(), (double) snap.accProbDepth[1].load(),
                                             sample));

    if (snap.slurProbModActive.load())
        values.slurProb = unitLaw (values.slurProb,
                                   amount (snap.slurProbSource[0].load(), (double) snap.slurProbDepth[0].load(),
                                           snap.slurProbSource[1].load(), (double) snap.slurProbDepth[1].load(),
                                           sample));

    // Accent is drawn before slur, whether or not either was modulated.
    values.accentProb = decideProbability (values.accentProb) ? 1.0 : 0.0;
    // From here on both probabilities hold the outcome of their draw, 0 or 1.
    values.slurProb = decideProbability (values.slurProb) ? 1.0 : 0.0;
}

bool KovaQuilt2_HexaEngine::triggerSounds (const HexaSnapshot& snap) noexcept
{
    auto p = (float) snap.trigProb.load();

    if (snap.trigProbModActive.load())
    {
        // The trigger follows each source's largest value over the block, not the step's sample.
        const auto m = amount (snap.trigProbSource[0].load(), snap.trigProbDepth[0].load(),
                               snap.trigProbSource[1].load(), snap.trigProbDepth[1].load(), -1);
        p = (float) clampInto ((double) p + m, (double) minModulatedTrigProb, 1.0);
    }

    // A certain trigger takes no random number, so the draws that follow depend on whether this
    // one was needed.
    if (p >= 1.0f)
        return true;

    return p >= random.nextFloat();
}

int KovaQuilt2_HexaEngine::chooseOctave (const HexaSnapshot& snap, int sample) noexcept
{
    const auto weights = snap.stepOctAnyModActive.load()
                             ? modulatedWeights (snap, WeightKind::stepOct, sample)
                             : stepOctWeights;
    auto index = weightedChoice (weights, HexaSnapshot::numStepOcts);

    if (index < 0)
        index = random.nextInt (HexaSnapshot::numStepOcts);

    // Turns the index 0..4 into octaves -2..2, so the middle weight means no octave change.
    return juce::jlimit (-2, 2, index - 2);
}

// Draws an index with a chance proportional to its weight; negative weights count as zero. Returns
// -1 without drawing when nothing has weight, and each caller picks its own fallback.
int KovaQuilt2_HexaEngine::weightedChoice (const Weights& weights, int count) noexcept
{
    int sum = 0;

    for (int i = 0; i < count; ++i)
        sum += juce::jmax (0, weights[(size_t) i]);

    if (sum <= 0)
        return -1;

    // For weights 10, 0, 30 the draw is 0..39. A draw of 15 passes the first weight with 5 left,
    // passes the zero weight, and stops at index 2.
    auto r = random.nextInt (sum);

    for (int i = 0; i < count; ++i)
    {
        const auto w = juce::jmax (0, weights[(size_t) i]);

        if (r < w)
            return i;

        r -= w;
    }

    // Not reached by a draw, since r starts below the sum of the same weights.
    return 0;
}

bool KovaQuilt2_HexaEngine::decideProbability (double probability) noexcept
{
    if (probability >= 1.0)
        return true;

    return probability >= (double) random.nextFloat();
}

// Reads through modView, so the result depends on the narrowing done earlier in the step.
double KovaQuilt2_HexaEngine::amount (int source1, double depth1, int source2, double depth2,
                                      int sample) const noexcept
{
    return modulationSum (modView, source1, depth1, source2, depth2, sample);
}

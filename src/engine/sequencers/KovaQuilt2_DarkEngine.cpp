#include "engine/sequencers/KovaQuilt2_DarkEngine.h"

using namespace SeqEngineRules;

namespace
{
    constexpr int rowA = 0, rowB = 1;
    /** Moves through a shuffled row before a loop falls back on its first Jump step. */
    constexpr int maxShuffleMoves = 32;
    /** Scales a full modulation to a little more than the three directions. */
    constexpr double directionSpan = 3.33333333;
}

KovaQuilt2_DarkEngine::KovaQuilt2_DarkEngine (DarkParams& state)
    : params (state)
{
    for (int i = 0; i < rowLength; ++i)
    {
        shuffles[rowA][(size_t) i] = i;
        shuffles[rowB][(size_t) i] = rowLength + i;
    }
}

void KovaQuilt2_DarkEngine::reset()
{
    rebuildPending = true;
    random.setSeedRandomly();
    lastStep = noStep;
}

void KovaQuilt2_DarkEngine::step (const SeqStepContext& context, SeqStepResult& result)
{
    if (! context.trigger)
    {
        appendRest (result);
        return;
    }

    if (restartDue (context))
        reset();

    beginModulation (context.numSamples);
    const auto sample = context.sampleOffset;
    const auto& ctrl = context.ctrl;
    const auto& snap = params.snapshots[(size_t) juce::jlimit (0, DarkParams::numSnapshots - 1, context.snapshot)];

    const auto dirA = truncateInto (modulatedRounded (ctrl[SeqCtrlGroup::darkDir1], sample, directionSpan, 0.0, 2.0), 0, 2);
    const auto dirB = truncateInto (modulatedRounded (ctrl[SeqCtrlGroup::darkDir2], sample, directionSpan, 0.0, 2.0), 0, 2);
    const auto chosen = nextPlayStep (dirA, dirB, snap);

    // No step: a rest, and the display keeps showing the last one.
    if (chosen < 0)
    {
        appendRest (result);
        return;
    }

    lastStep = chosen;
    result.stepDisplay = chosen;

    if (snap.state[(size_t) chosen].load() != (int) DarkSnapshot::TriggerState::triggered)
        appendRest (result);
    else
        result.out.push_back (makeNote (snap, chosen, context));
}

NoteEvent KovaQuilt2_DarkEngine::makeNote (const DarkSnapshot& snap, int step, const SeqStepContext& context) const noexcept
{
    const auto sample = context.sampleOffset;
    const auto& ctrl = context.ctrl;

    const auto velocity = modulated (ctrl[SeqCtrlGroup::velo], sample, 1.0, 0.0, 1.0);
    const auto gate = modulated (ctrl[SeqCtrlGroup::gate], sample, 1.0, 0.0, 1.0);
    const auto shift = modulatedRounded (ctrl[SeqCtrlGroup::pShift], sample, 24.0, -24.0, 24.0);
    const auto rowOctave = modulatedRounded (ctrl[step < rowLength ? SeqCtrlGroup::darkOct1 : SeqCtrlGroup::darkOct2], sample, 2.0, 0.0, 2.0);
    const auto range = modulatedRounded (ctrl[SeqCtrlGroup::darkKnobRng], sample, 4.0, 0.0, 4.0);
    const auto pitch = modulated (snap.pitch[(size_t) step], sample, 1.0, 0.0, 1.0);

    // 0.9999: a knob just above a semitone's line already reaches it.
    const auto semitones = truncateInto ((range + 1.0) * pitch * 12.0 + 0.9999, 0, 60);
    const auto octaveShift = toInt ((rowOctave - 1.0) * 12.0);
    const auto note = juce::jlimit (0, 127, semitones + octaveShift + toInt (shift) + baseNote);
    return noteOrRest (sample, false, gateLength (context.samplesPerTick, context.stepTicks, gate), velocity, note);
}

KovaQuilt2_DarkEngine::Flow KovaQuilt2_DarkEngine::flowOf (const DarkSnapshot& snap) noexcept
{
    // The four values are stored one after another; a search that meets a half-made change
    // treats it as fewer jumps rather than reading outside the steps.
    Flow f;
    f.numJumps = snap.numbjumps.load();
    f.firstJump = snap.firstjump.load();
    f.lastJump = snap.lastjumps.load();
    f.stopAt = snap.stoppos.load();

    if (f.numJumps >= 1 && ! juce::isPositiveAndBelow (f.firstJump, numSteps))
        f.numJumps = 0;

    if (f.numJumps >= 2 && ! (f.lastJump > f.firstJump && f.lastJump < numSteps))
        f.numJumps = 1;

    if (! juce::isPositiveAndBelow (f.stopAt, numSteps))
        f.stopAt = noStep;

    return f;
}

int KovaQuilt2_DarkEngine::nextPlayStep (int dirA, int dirB, const DarkSnapshot& snap) noexcept
{
    const auto flow = flowOf (snap);
    const auto maxFreshPasses = dirA == shuffled || dirB == shuffled ? maxFreshPassesShuffled : maxFreshPassesFixed;
    int freshPasses = 0;

    for (int candidates = 0; candidates < maxCandidates; ++candidates)
    {
        if (allSkipped (snap, 0, numSteps))
            return noStep;

        if ((pending[rowA].isEmpty() && pending[rowB].isEmpty()) || rebuildPending)
        {
            // Another fresh pass that would only repeat the last one: no step of the loop can play.
            if (++freshPasses > maxFreshPasses)
                return noStep;

            rebuildPending = false;
            rebuildOrders();
        }

        const auto row = pending[rowA].isEmpty() ? rowB : rowA;
        const auto direction = row == rowA ? dirA : dirB;
        const auto c = candidateFor (row, direction, pending[(size_t) row].front(), flow);

        // The Stop step plays once; the search stays on it, so later searches find nothing.
        if (c == flow.stopAt && ! isSkipped (snap, c))
            return c == lastStep ? noStep : c;

        const auto isJump = snap.mode[(size_t) c].load() == (int) DarkSnapshot::FlowMode::jump;
        bool passedOver = isSkipped (snap, c);

        if (isJump && flow.numJumps == 1)
        {
            if (allSkipped (snap, 0, c + 1))
                return noStep;

            emptyLists(); // the pass ends here and the next starts again from row A
        }
        else if (isJump && flow.numJumps >= 2)
        {
            if (allSkipped (snap, flow.firstJump, flow.lastJump - flow.firstJump + 1))
                return noStep;

            const auto endsLoop = direction != reverse ? c == flow.lastJump
                                                       : flow.jumpsInOneRow() && c == flow.firstJump;
            if (endsLoop)
                emptyLists();
            else
                pending[(size_t) row].pop();
        }
        else
        {
            pending[(size_t) row].pop();
            passedOver = passedOver || (flow.numJumps >= 2 && outsideLoop (c, direction, flow));
        }

        if (! passedOver)
            return c;
    }

    return noStep;
}

int KovaQuilt2_DarkEngine::candidateFor (int row, int direction, int position, const Flow& flow) const noexcept
{
    if (direction == forward)
        return position;

    if (direction == reverse)
        return row == rowA ? rowLength - 1 - position : 3 * rowLength - 1 - position;

    const auto& order = shuffles[(size_t) row];
    auto pos = position % rowLength;
    auto c = order[(size_t) pos];

    if (flow.numJumps < 1)
        return c;

    // A loop keeps the shuffled row inside it: before the first Jump step with one, from the first
    // up to (not including) the last with several; its closing step comes at its own position.
    const auto closing = flow.numJumps == 1 ? flow.firstJump : flow.lastJump;

    if (position == closing)
        return closing;

    const auto inLoop = [&flow] (int s)
    {
        return flow.numJumps == 1 ? s < flow.firstJump : (s >= flow.firstJump && s < flow.lastJump);
    };

    for (int moves = 0; ! inLoop (c); ++moves)
    {
        if (moves == maxShuffleMoves)
            return flow.firstJump;

        pos = (pos + 1) % rowLength;
        c = order[(size_t) pos];
    }

    return c;
}

bool KovaQuilt2_DarkEngine::outsideLoop (int c, int direction, const Flow& flow) noexcept
{
    if (direction != reverse)
        return c < flow.firstJump;

    if (flow.jumpsInOneRow())
        return c > flow.lastJump;

    return c < rowLength ? c < flow.firstJump : c > flow.lastJump;
}

void KovaQuilt2_DarkEngine::rebuildOrders() noexcept
{
    pending[rowA].fillAscending (0, rowLength);
    pending[rowB].fillAscending (rowLength, rowLength);

    // One generator, seeded from the engine's own, shuffles row A and then row B.
    shuffler.seed ((std::mt19937::result_type) random.nextInt (12345));

    for (auto& order : shuffles)
    {
        for (int i = rowLength - 1; i > 0; --i)
        {
            std::uniform_int_distribution<int> pick (0, i);
            std::swap (order[(size_t) i], order[(size_t) pick (shuffler)]);
        }
    }
}

void KovaQuilt2_DarkEngine::emptyLists() noexcept
{
    pending[rowA].clear();
    pending[rowB].clear();
}

bool KovaQuilt2_DarkEngine::isSkipped (const DarkSnapshot& snap, int step) noexcept
{
    return snap.state[(size_t) step].load() == (int) DarkSnapshot::TriggerState::skipped;
}

bool KovaQuilt2_DarkEngine::allSkipped (const DarkSnapshot& snap, int first, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (! isSkipped (snap, (first + i) % numSteps))
            return false;

    return true;
}

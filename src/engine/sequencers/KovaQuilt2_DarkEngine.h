#pragma once

#include <random>

#include "engine/sequencers/DarkParams.h"
#include "engine/sequencers/KovaFurtherSeqEngine.h"

/** The Dark sequencer: two rows of eight steps (A: steps 1..8, B: 9..16), each row forward,
    reversed or shuffled and with its own octave; every step has a pitch knob, a trigger state
    (triggered, silent, skipped) and a flow mode (Cont, Jump, Stop). Jump steps fold the order
    into a loop; a Stop step plays once and then the sequencer rests until a restart.
    Every call appends exactly one event.

    Constructed on the message thread; prepare, reset, setModulationBlock and step run on the audio
    thread and neither allocate nor lock. Reads its DarkParams, never writes them.
*/
class KovaQuilt2_DarkEngine : public KovaFurtherSeqEngine
{
public:
    explicit KovaQuilt2_DarkEngine (DarkParams& state);

    /** Starts a new pass with fresh shuffles at the next step and forgets the Stop. */
    void reset() override;

    void step (const SeqStepContext& context, SeqStepResult& result) override;

    static constexpr int rowLength = 8;

    /** Row directions. */
    enum Direction
    {
        forward = 0,
        reverse = 1,
        shuffled = 2
    };

    /** The shuffled order of a row (0: A, 1: B) as it stands. */
    const std::array<int, rowLength>& getShuffledRow (int row) const noexcept { return shuffles[(size_t) (row & 1)]; }

private:
    /** The jump and stop positions of a snapshot, made consistent for one search. */
    struct Flow
    {
        int numJumps = 0, firstJump = -1, lastJump = -1, stopAt = -1;
        bool jumpsInOneRow() const noexcept { return (firstJump < rowLength) == (lastJump < rowLength); }
    };

    static Flow flowOf (const DarkSnapshot& snap) noexcept;

    int nextPlayStep (int dirA, int dirB, const DarkSnapshot& snap) noexcept;
    int candidateFor (int row, int direction, int position, const Flow& flow) const noexcept;
    static bool outsideLoop (int c, int direction, const Flow& flow) noexcept;
    void rebuildOrders() noexcept;
    void emptyLists() noexcept;

    NoteEvent makeNote (const DarkSnapshot& snap, int step, const SeqStepContext& context) const noexcept;

    static bool isSkipped (const DarkSnapshot& snap, int step) noexcept;
    static bool allSkipped (const DarkSnapshot& snap, int first, int count) noexcept;

    DarkParams& params;
    bool rebuildPending = false;
    std::array<SeqEngineRules::StepQueue<(size_t) rowLength>, 2> pending;
    std::array<std::array<int, rowLength>, 2> shuffles {};
    int lastStep = noStep;
    std::mt19937 shuffler;

    /** A search through rows that always play in the same order that needs a second fresh pass
        will never find a step: the pass repeats itself. Shuffled rows get more passes, each with
        new shuffles, and every search ends after maxCandidates candidates at the latest. */
    static constexpr int maxFreshPassesFixed = 1;
    static constexpr int maxFreshPassesShuffled = 64;
    static constexpr int maxCandidates = 4096;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_DarkEngine)
};

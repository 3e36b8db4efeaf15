#pragma once

#include <cmath>
#include <vector>

#include "common/ModSourceBuffer.h"
#include "engine/KovaSeqEngBase.h"
#include "engine/SeqCtrlParams.h"

/** Plays the main engine's part for one sequencer engine: a step clock cuts the timeline into
    blocks, and every block gets one step call (one per boundary when a block holds more), with
    trigger and sampleOffset set in the block holding a boundary. stepCounter advances after each
    call whose trigger comes back true, unless noAdvance came back set. What comes back is kept:
    every call's write-backs and events, the notes at absolute samples, the display after each call.
*/
/** The driver's step clock: step boundaries every samplesPerTick x stepTicks samples from
    firstBoundary, played in blocks of blockSize. */
struct SeqDriverClock
{
    double samplesPerTick = 50.0;   // 48 kHz at 120 BPM
    double stepTicks = 120.0;       // a sixteenth: 6000 samples
    int firstBoundary = 0;
    int blockSize = 512;
};

class SeqEngineDriver
{
public:
    using Clock = SeqDriverClock;

    /** One step call and what it gave back. */
    struct Call
    {
        juce::int64 blockStart = 0;
        bool triggerIn = false, trigger = false, noAdvance = false;
        int sampleOffset = -1;
        int posted = SeqStepResult::keepDisplay;   // what the call posted to the display
        int display = -1;                          // the display after the call
        std::vector<NoteEvent> events;
    };

    /** A note at its absolute sample. */
    struct Played
    {
        juce::int64 sample = 0;
        int note = -1, length = 0;
        float velocity = 0.0f;
        bool tie = false;

        bool operator== (const Played& o) const
        {
            return sample == o.sample && note == o.note && length == o.length && velocity == o.velocity && tie == o.tie;
        }
    };

    static constexpr int maxBlockSize = 4096;

    explicit SeqEngineDriver (KovaSeqEngBase& engineToDrive, Clock c = {}) : engine (engineToDrive), clock (c)
    {
        mods.prepare (maxBlockSize);
        engine.prepare ({ 48000.0, (juce::uint32) maxBlockSize, 2 });
        engine.setModulationBlock (mods.getBlock());
        engine.reset();
    }

    /** Every sample of a modulation source (1..12) at one value. */
    void setSource (int source, float value)
    {
        juce::FloatVectorOperations::fill (mods.getBuffer().getWritePointer (source - 1), value, maxBlockSize);
    }

    /** Plays blocks until the given number of step boundaries has passed. */
    void playSteps (int numSteps)
    {
        const auto target = boundariesPassed + numSteps;

        while (boundariesPassed < target)
            playBlock();
    }

    void playBlocks (int numBlocks)
    {
        for (int i = 0; i < numBlocks; ++i)
            playBlock();
    }

    /** What the fired steps posted, in order (keepDisplay where one posted nothing). */
    std::vector<int> postedSteps() const
    {
        std::vector<int> posted;

        for (const auto& c : calls)
            if (c.triggerIn)
                posted.push_back (c.posted);

        return posted;
    }

    /** The calls made at a boundary, in order. */
    std::vector<Call> firedCalls() const
    {
        std::vector<Call> fired;

        for (const auto& c : calls)
            if (c.triggerIn)
                fired.push_back (c);

        return fired;
    }

    /** The note of each fired step's first event (-1 for a rest, -2 for no event). */
    std::vector<int> firedNotes() const
    {
        std::vector<int> fired;

        for (const auto& c : firedCalls())
            fired.push_back (c.events.empty() ? -2 : c.events.front().note);

        return fired;
    }

    SeqCtrlSnapshot ctrl;
    int snapshot = 0;
    int resetCount = 0;
    int stepCounter = 0;
    int display = -1;

    std::vector<Call> calls;
    std::vector<Played> notes;

private:
    juce::int64 boundary (int k) const
    {
        return clock.firstBoundary + (juce::int64) std::floor (k * clock.samplesPerTick * clock.stepTicks);
    }

    void playBlock()
    {
        const auto end = blockStart + clock.blockSize;
        bool anyBoundary = false;

        while (boundary (boundariesPassed) < end)
        {
            call (true, (int) (boundary (boundariesPassed) - blockStart));
            ++boundariesPassed;
            anyBoundary = true;
        }

        if (! anyBoundary)
            call (false, -1);

        blockStart = end;
    }

    void call (bool trigger, int offset)
    {
        std::vector<NoteEvent> out;
        out.reserve (100);

        SeqStepContext context { ctrl };
        context.trigger = trigger;
        context.stepIndex = stepCounter % 16;
        context.samplesPerTick = clock.samplesPerTick;
        context.stepTicks = clock.stepTicks;
        context.sampleOffset = offset;
        context.stepCounter = stepCounter;
        context.resetCount = resetCount;
        context.snapshot = snapshot;
        context.numSamples = clock.blockSize;

        SeqStepResult result { out, context };
        engine.step (context, result);

        if (result.stepDisplay != SeqStepResult::keepDisplay)
            display = result.stepDisplay;

        if (result.trigger && ! result.noAdvance)
            ++stepCounter;

        for (const auto& e : out)
            if (! e.isRest())
                notes.push_back ({ blockStart + e.sampleOffset, e.note, e.lengthSamples, e.velocity, e.tie });

        calls.push_back ({ blockStart, trigger, result.trigger, result.noAdvance, result.sampleOffset,
                           result.stepDisplay, display, std::move (out) });
    }

    KovaSeqEngBase& engine;
    Clock clock;
    ModSourceBuffer mods;
    juce::int64 blockStart = 0;
    int boundariesPassed = 0;
};

#pragma once

#include <atomic>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "modulation/ModScratch.h"
#include "modulation/WaveShapeFactory.h"

/** The base of every modulator engine (LFO, probability LFO, step LFO, envelope,
    sample-and-hold, macros): a juce::dsp::ProcessorBase with the modulators' own slots, the
    tempo, a random source and a reference on the shared shape factory.
    Constructed on the message thread; every other call runs on the audio thread. */
class KovaMod2_EngineBase : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numSyncDivisions = 27;
    /** The largest phase offset a knob can set: just short of a whole cycle. */
    static constexpr float maxPhaseOffset = 0.9999f;

    explicit KovaMod2_EngineBase (int unitIndex = 0);
    ~KovaMod2_EngineBase() override = default;

    /** Keeps the sample rate and largest block, and reserves the engine's work channels in its
        scratch (allocates). */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Makes the engine write its work channels into scratch, which the caller owns and keeps
        alive while the engine lives, instead of into its own; nullptr goes back to its own. Takes
        effect with the next prepare. For engines that never run at the same time. */
    void shareScratch (ModScratch* scratch) noexcept { sharedScratch = scratch; }

    /** The work channels generate writes before it reads them within the call. */
    virtual ModScratch::Needs scratchNeeds() const noexcept { return {}; }

    /** Builds the engine's shape tables (allocates; construction only). */
    virtual void buildWaveTables() {}

    /** Sets a synced phase from the host position in quarter notes. */
    virtual void syncPhaseToPpq (float) noexcept {}

    virtual void setBpm (float newBpm) noexcept { bpm = newBpm; }

    /** Writes numSamples modulation values 0..1 into the block's first channel(s). */
    virtual void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                           int loopRestartSample, bool loopPending, int numSamples) noexcept = 0;

    /** Moves the engine on over a block whose values nobody reads, leaving it exactly as
        generate would have (phases, counters, random draws and published displays), at a cost
        that does not grow with the block. Returns false, having done nothing, when the current
        settings need the per-sample work; the caller then runs generate. */
    virtual bool advanceUnread (float, bool, int, bool, int) noexcept { return false; }

    /** Makes the engine's draws repeatable: seeds its random sources and stops any reseeding
        from the clock. For tests and benchmarks. */
    virtual void seedRandom (juce::int64 seed) noexcept;

    /** Cycles per second of the tempo division int (choice * 26.9999), 0 = 16 bars .. 26 = 1/64,
        straight, dotted and triplet; a choice outside 0..1 (or not a number) is limited first. */
    static float syncRateToHz (float choice, float bpm) noexcept;

    /** The free rate of a 0..1 setting: 0.01 Hz .. hi Hz on a logarithmic scale (single precision). */
    static float freeRateHz (float setting, float hi) noexcept;

    /** The rate of a knob that is a tempo division when synced (its division times 1.0001) and a
        free rate up to freeTopRate otherwise. */
    static float knobRateHz (bool synced, float setting, float bpm, float freeTopRate) noexcept;

    /** A record's float, with anything that is not a number read as 0. */
    static float read (const std::atomic<float>& field) noexcept
    {
        const auto v = field.load();
        return std::isfinite (v) ? v : 0.0f;
    }

    /** A record's float limited to lo..hi (not a number reads as 0 first). */
    static float readLimited (const std::atomic<float>& field, float lo, float hi) noexcept
    {
        return juce::jlimit (lo, hi, read (field));
    }

    static int readIndex (const std::atomic<int>& field, int lo, int hi) noexcept
    {
        return juce::jlimit (lo, hi, field.load());
    }

protected:
    /** The channels of scratchNeeds(), each at least the prepared largest block long. */
    ModScratch& scratch() noexcept { return sharedScratch != nullptr ? *sharedScratch : ownScratch; }

    /** Reseeds from the clock unless a test seeded the engine. */
    void reseedRandomly() noexcept
    {
        if (! seeded)
            random.setSeedRandomly();
    }

    /** The block length the engine may write: at most the view and the prepared largest block. */
    int usableSamples (const juce::dsp::AudioBlock<float>& output, int numSamples) const noexcept
    {
        return juce::jmax (0, juce::jmin (numSamples, (int) output.getNumSamples(), (int) spec.maximumBlockSize));
    }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float bpm = 120.0f;
    int unitIndex = 0;
    juce::Random random;
    bool seeded = false;
    juce::SharedResourcePointer<WaveShapeFactory> shapeFactory;

private:
    ModScratch ownScratch;
    ModScratch* sharedScratch = nullptr;

    JUCE_DECLARE_NON_COPYABLE (KovaMod2_EngineBase)
};

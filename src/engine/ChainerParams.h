#pragma once

#include <array>
#include <atomic>

#include <juce_core/juce_core.h>

#include "common/ParamBindings.h"

/** The snapshot chainer's settings and the snapshot-key switch.
    Written by the parameter dispatch (any thread) and the map-note reader (message thread);
    read by the main engine and the MIDI input routing on the audio thread. */
class ChainerParams
{
public:
    static constexpr int numSteps = 16;
    static constexpr int keysOff = 129;

    ChainerParams() = default;

    /** Binds the 20 ids: onoff, size, stepinc, step1..step16, snapmidi. */
    void buildIds();

    /** Stores the value when id is one of ours and returns true; otherwise returns false and stores nothing. */
    bool setParameterIfOwned (const juce::String& id, double value);

    /** The same stores without the ownership test (an unknown id is ignored). */
    void setParameter (const juce::String& id, double value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::atomic<bool> on { false };
    std::atomic<int> size { 4 };    /**< chain length minus 1 (0..15) */
    std::atomic<int> stepInc { 2 }; /**< the chain advances every 2^(stepInc+2) steps */
    std::array<std::atomic<int>, numSteps> steps {};
    std::atomic<bool> snapMidi { false };
    std::atomic<int> snapshotKeyBase { keysOff }; /**< lowest snapshot key, 129 = keys off */

    /** The ids in handler order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (ChainerParams)
};

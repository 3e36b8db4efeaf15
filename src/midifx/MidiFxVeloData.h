#pragma once

#include "common/ModulatableValue.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the velocity effect: random amount and target range, each with two modulation slots,
    and the drawn 1024-point velocity curve.
    Atomics: written by the parameter dispatch (host or message thread), read by the velocity engine on the
    audio thread. Curve: handed over by the velocity panel under lock (message thread); the engine takes it
    with tryTakeCurve, which never blocks.
*/
class MidiFxVeloData : public MidiFxDataModelBase
{
public:
    static constexpr int curveSize = 1024;

    /** Modulation groups, in id order. */
    enum Group
    {
        rndGroup = 0,
        rngHiGroup = 1,
        rngLoGroup = 2
    };

    MidiFxVeloData();

    void initialise() override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    /** [message thread] Exchanges the storage of samples with the received curve (samples gets the
        previous one back), keeps a copy and raises curveChanged. A curve of fewer than curveSize samples
        is refused (false, nothing changes); extra samples are dropped; non-finite samples become 0. */
    bool handOverCurve (juce::Array<float>& samples);

    /** [audio thread] When a curve waits and the lock is free, exchanges its storage with engineStaging
        (no copy, no allocation), lowers curveChanged and returns true; otherwise returns false at once
        (try again next block). */
    bool tryTakeCurve (juce::Array<float>& engineStaging) noexcept;

    /** [message thread] The last curve handed over (all zeros before the first). */
    juce::Array<float> getCurveCopy() const;

    ModulatableValue rnd { 0.0f };
    ModulatableValue rngHi { 1.0f };
    ModulatableValue rngLo { 0.0f };

    /** Raised by handOverCurve, lowered by tryTakeCurve. */
    std::atomic<bool> curveChanged { false };

private:
    ModulatableValue& groupAt (int group) noexcept;

    juce::Array<float> curveStaging; // under lock
    juce::Array<float> curveCopy;    // under lock
};

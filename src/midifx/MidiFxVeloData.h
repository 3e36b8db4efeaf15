#pragma once

#include <array>

#include "common/ModulatableValue.h"
#include "common/TableHandOver.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the velocity effect: random amount and target range, each with two modulation slots,
    and the drawn 1024-point velocity curve.
    Atomics: written by the parameter dispatch (host or message thread), read by the velocity engine on the
    audio thread. Curve: handed over by the velocity panel under lock (message thread) and passed on through a
    TableHandOver; the engine takes it with takeCurve, which never waits.
*/
class MidiFxVeloData : public MidiFxDataModelBase
{
public:
    static constexpr int curveSize = 1024;

    using Curve = std::array<float, curveSize>;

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
        previous one back) and hands the curve on to the engine. A curve of fewer than curveSize samples
        is refused (false, nothing changes); extra samples are dropped; non-finite samples become 0. */
    bool handOverCurve (juce::Array<float>& samples);

    /** [audio thread] When a curve waits, takes it and returns it (unchanged until the next take);
        otherwise returns nullptr. Never waits, locks, copies or allocates, whoever holds the model's lock. */
    const Curve* takeCurve() noexcept { return curveHandOver.pull() ? &curveHandOver.current() : nullptr; }

    /** [any thread] Whether a curve handed over waits for the engine. */
    bool isCurveWaiting() const noexcept { return curveHandOver.hasNewTable(); }

    /** [message thread] The last curve handed over (all zeros before the first). */
    juce::Array<float> getCurveCopy() const;

    ModulatableValue rnd { 0.0f };
    ModulatableValue rngHi { 1.0f };
    ModulatableValue rngLo { 0.0f };

private:
    ModulatableValue& groupAt (int group) noexcept;

    TableHandOver<Curve> curveHandOver; // its latest table is the last curve handed over
};

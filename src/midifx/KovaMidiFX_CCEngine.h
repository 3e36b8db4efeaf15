#pragma once

#include <array>

#include "midifx/ControllerTicker.h"
#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxCcData.h"

/** The CC effect: sends up to eight freely assigned control changes, at most once every 11 ms and
    only when a value changed. Leaves the notes alone.
    Audio thread; reads its model's atomics without locking.
*/
class KovaMidiFX_CCEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_CCEngine (MidiFxCcData& data) noexcept : model (data) {}

    void prepare (const juce::dsp::ProcessSpec& newSetup) override;

    /** The next block ticks, and every value is sent again once it is not 0. */
    void reset() override;

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    int getInterval() const noexcept { return ticker.getInterval(); }

private:
    MidiFxCcData& model;
    ControllerTicker ticker;
    std::array<float, MidiFxCcData::numSlots> lastValue {};
};

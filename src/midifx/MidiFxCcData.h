#pragma once

#include <array>

#include "common/ModulatableValue.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the CC effect: eight freely assigned control changes, each value modulatable.
    Written by the parameter dispatch (host or message thread); read by the CC engine on the audio thread.
*/
class MidiFxCcData : public MidiFxDataModelBase
{
public:
    static constexpr int numSlots = 8;

    /** One control change: target 0 = slot off, t = controller t - 1. */
    struct CcSlot
    {
        ModulatableValue val { 0.0f };
        std::atomic<int> target { 0 };
        std::atomic<float> min { 0.0f };
        std::atomic<float> max { 1.0f };
    };

    MidiFxCcData() = default;

    void initialise() override;

    /** group = slot index 0..7. */
    void updateModActiveFlags (int group) override;

    void writeToTree() override;

    std::array<CcSlot, numSlots> slots;
};

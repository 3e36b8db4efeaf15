#pragma once

#include "common/ModulatableValue.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the MIDI controller effect: mod wheel, channel pressure and pitch bend, each modulatable.
    Written by the parameter dispatch (host or message thread); read by the MIDI controller engine on the audio thread.
*/
class MidiFxMidiCtrlData : public MidiFxDataModelBase
{
public:
    /** Modulation groups, in id order. */
    enum Group
    {
        mwGroup = 0,
        atGroup = 1,
        pbGroup = 2
    };

    MidiFxMidiCtrlData() = default;

    void initialise() override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    ModulatableValue mw { 0.0f };
    std::atomic<float> mwMin { 0.0f };
    std::atomic<float> mwMax { 1.0f };
    ModulatableValue at { 0.0f };
    std::atomic<float> atMin { 0.0f };
    std::atomic<float> atMax { 1.0f };
    ModulatableValue pb { 0.0f };
    std::atomic<float> pbMax { 1.0f };

private:
    ModulatableValue& groupAt (int group) noexcept;
};

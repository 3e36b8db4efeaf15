#pragma once

#include <array>

#include "common/ModulatableValue.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the note chance effect: pass chance and target pitch range, each with two modulation
    slots, and the twelve target pitch classes.
    Written by the parameter dispatch (host or message thread); read by the note chance engine on the audio thread.
*/
class MidiFxNoteChanceData : public MidiFxDataModelBase
{
public:
    static constexpr int numKeys = 12;

    /** Modulation groups, in id order. */
    enum Group
    {
        chGroup = 0,
        tarHiGroup = 1,
        tarLoGroup = 2
    };

    MidiFxNoteChanceData();

    void initialise() override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    ModulatableValue ch { 1.0f };
    ModulatableValue tarHi { 1.0f };
    ModulatableValue tarLo { 0.0f };

    /** Pitch classes C (0) to B (11); all on until a value arrives, like the engine's own copy. */
    std::array<std::atomic<bool>, numKeys> tarKey;

    /** Raised after every key store; lowered by the engine when it copies the keys. */
    std::atomic<bool> keysChanged { true };

private:
    ModulatableValue& groupAt (int group) noexcept;
};

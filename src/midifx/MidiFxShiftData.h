#pragma once

#include "midifx/MidiFxDataModelBase.h"

/** The model shared by the octave and transpose effects: an on switch and a shift amount with
    two modulation slots, under the ids prefix + "_onoff", prefix, prefix + "_modsrc1",
    "_modsrc2", "_moddep1", "_moddep2" (in that order), then the derived model's own ids; the
    prefix is the unit's MidiFxUnitInfo::idPrefix.
    Written by the parameter dispatch (host or message thread); read by the effect engine on the
    audio thread. */
class MidiFxShiftData : public MidiFxDataModelBase
{
public:
    void setParameter (const juce::String& id, float value) override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    std::atomic<float> amount { 0.0f };
    std::atomic<float> modDepth1 { 0.0f };
    std::atomic<float> modDepth2 { 0.0f };
    std::atomic<int> modSource1 { 0 };
    std::atomic<int> modSource2 { 0 };
    std::atomic<bool> modActive { false };

protected:
    explicit MidiFxShiftData (MidiFxUnitType unitType)
        : type (unitType), prefix (MidiFxUnitInfo::idPrefix (unitType)) {}

    /** Fills the ids (the shared six, then extraIds) and an empty tree of the unit's type. */
    void initialiseShift (const juce::StringArray& extraIds);

    /** Stores a value of one of the derived model's own ids; index counts from 0 after the six. */
    virtual void setExtraParameter (int, float) {}

private:
    static constexpr int numSharedIds = 6;
    const MidiFxUnitType type;
    const juce::String prefix;
};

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
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    /** The amount with its two modulation slots. */
    ModulatableValue shift { 0.0f };

    // The same fields under the names the effect engines read.
    std::atomic<float>& amount = shift.value;
    std::atomic<float>& modDepth1 = shift.depth[0];
    std::atomic<float>& modDepth2 = shift.depth[1];
    std::atomic<int>& modSource1 = shift.source[0];
    std::atomic<int>& modSource2 = shift.source[1];
    std::atomic<bool>& modActive = shift.modActive;

protected:
    explicit MidiFxShiftData (MidiFxUnitType unitType)
        : type (unitType), prefix (MidiFxUnitInfo::idPrefix (unitType)) {}

    /** Replaces the state tree with an empty one of the unit's type. */
    void initialiseShift();

    /** Adds the six ids every shift effect has; the derived model binds its own ids after them. */
    void bindShift();

private:
    const MidiFxUnitType type;
    const juce::String prefix;
};

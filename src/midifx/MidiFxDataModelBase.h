#pragma once

#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModulatableValue.h"
#include "common/ParamBindings.h"
#include "midifx/MidiFxUnitType.h"

/** The base of every effect data model (and of the recorder's): the power switch, the owned ids
    each bound to its field, the state tree and the lock for data that cannot be exchanged atomically.
    Written by the parameter dispatch (host or message thread); read by the effect engines on the audio
    thread. initialise and writeToTree run on the message thread.
*/
class MidiFxDataModelBase
{
public:
    MidiFxDataModelBase() = default;
    virtual ~MidiFxDataModelBase() = default;

    /** Rebinds the ids in the model's fixed order and replaces the state tree with an empty one. */
    virtual void initialise() = 0;

    /** When id is one of the model's ids (exact, case-sensitive), stores the value and returns true;
        otherwise changes nothing and returns false. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores value in the field that belongs to id; an unknown id changes nothing. */
    void setParameter (const juce::String& id, float value);

    /** Recomputes the mod-active flag of one modulatable value (group) of the model. */
    virtual void updateModActiveFlags (int group);

    /** Writes the model's values as properties of stateTree; does nothing while the tree is invalid. */
    virtual void writeToTree();

    const juce::StringArray& getParameterIds() const noexcept { return bindings.getIds(); }

    std::atomic<bool> on { true };

    /** The model's ids in its fixed order, each bound to its field. */
    ParamBindings bindings;

    juce::ValueTree stateTree;
    juce::CriticalSection lock;

protected:
    /** Replaces the tree with an empty one of treeType; the model binds its ids next. */
    void resetTree (const juce::Identifier& treeType);

    /** Binds the five ids of the modulatable value named base: value, source 1, source 2, depth 1, depth 2. */
    void bindGroup (const juce::String& base, ModulatableValue& group);

    /** For writeToTree: sets the property id of stateTree (no undo manager) to the field bound to
        id, as its binding reads it: a number as a double, a whole number as an int, a switch as a bool. */
    void writeBound (const juce::String& id);

    /** writeBound of id + "_modsrc" + slotNumber, then of id + "_moddep" + slotNumber. */
    void writeSlot (const juce::String& id, int slotNumber);

private:
    JUCE_DECLARE_NON_COPYABLE (MidiFxDataModelBase)
};

#pragma once

#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "midifx/MidiFxUnitType.h"

struct ModulatableValue;

/** The base of every effect data model (and of the recorder's): the power switch, the owned ids,
    the state tree and the lock for data that cannot be exchanged atomically.
    Written by the parameter dispatch (host or message thread); read by the effect engines on the audio
    thread. initialise and writeToTree run on the message thread.
*/
class MidiFxDataModelBase
{
public:
    MidiFxDataModelBase() = default;
    virtual ~MidiFxDataModelBase() = default;

    /** Rebuilds the id list in the model's fixed order and replaces the state tree with an empty one. */
    virtual void initialise() = 0;

    /** When id is one of parameterIds (exact, case-sensitive), stores the value and returns true;
        otherwise changes nothing and returns false. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores value in the field that belongs to id's index; an unknown id changes nothing. */
    virtual void setParameter (const juce::String& id, float value) = 0;

    /** Recomputes the mod-active flag of one modulatable value (group) of the model. */
    virtual void updateModActiveFlags (int group);

    /** Writes the model's values as properties of stateTree; does nothing while the tree is invalid. */
    virtual void writeToTree();

    std::atomic<bool> on { true };
    juce::StringArray parameterIds;
    juce::ValueTree stateTree;
    juce::CriticalSection lock;

protected:
    /** Clears the ids and the tree, then fills both for a model. */
    void resetIdsAndTree (const juce::StringArray& ids, const juce::Identifier& treeType);

    /** A group is modulated when either slot has a source and a depth other than 0. */
    static bool isModActive (int source1, float depth1, int source2, float depth2) noexcept
    {
        return (source1 >= 1 && depth1 != 0.0f) || (source2 >= 1 && depth2 != 0.0f);
    }

    /** The five ids of a modulatable value, in id-list order: value, source 1, source 2, depth 1, depth 2. */
    static constexpr int groupIdCount = 5;

    /** The five ids of the modulatable value named base, in the order above. */
    static juce::StringArray groupIds (const juce::String& base);

    /** Stores into field offset (0..4, the order above) of a modulatable value; returns true when the
        field was a source or a depth, so that the caller recomputes the group's flag. */
    static bool storeGroupField (ModulatableValue& group, int offset, float value) noexcept;

    /** Writes name + "_modsrc" + (slot + 1) (int) and name + "_moddep" + (slot + 1) (double). */
    void writeGroupSlot (const juce::String& name, const ModulatableValue& group, int slot);

    /** Property setters for writeToTree (no undo manager). */
    void writeDouble (const juce::String& name, float v);
    void writeInt (const juce::String& name, int v);
    void writeBool (const juce::String& name, bool v);

private:
    JUCE_DECLARE_NON_COPYABLE (MidiFxDataModelBase)
};

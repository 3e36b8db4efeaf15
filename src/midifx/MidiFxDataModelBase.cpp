#include "midifx/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void MidiFxDataModelBase::setParameter (const juce::String& id, float value)
{
    bindings.storeIfOwned (id, value);
}

void MidiFxDataModelBase::updateModActiveFlags (int) {}

void MidiFxDataModelBase::writeToTree() {}

void MidiFxDataModelBase::resetBindingsAndTree (const juce::Identifier& treeType)
{
    bindings.clear();
    stateTree = juce::ValueTree (treeType);
}

void MidiFxDataModelBase::bindGroup (const juce::String& base, ModulatableValue& group)
{
    using B = ParamBinding;
    bindings.add (base, B::value (group));
    bindings.add (base + "_modsrc1", B::source (group, 0));
    bindings.add (base + "_modsrc2", B::source (group, 1));
    bindings.add (base + "_moddep1", B::depth (group, 0));
    bindings.add (base + "_moddep2", B::depth (group, 1));
}

void MidiFxDataModelBase::writeDouble (const juce::String& name, float v)
{
    stateTree.setProperty (juce::Identifier (name), (double) v, nullptr);
}

void MidiFxDataModelBase::writeInt (const juce::String& name, int v)
{
    stateTree.setProperty (juce::Identifier (name), v, nullptr);
}

void MidiFxDataModelBase::writeBool (const juce::String& name, bool v)
{
    stateTree.setProperty (juce::Identifier (name), v, nullptr);
}

void MidiFxDataModelBase::writeGroupSlot (const juce::String& name, const ModulatableValue& group, int slot)
{
    const auto s = (size_t) juce::jlimit (0, 1, slot);
    const auto number = juce::String (slot + 1);

    writeInt (name + "_modsrc" + number, group.source[s].load());
    writeDouble (name + "_moddep" + number, group.depth[s].load());
}

/*
 * Links parameter ids and fields in both directions through one table of bindings: a store finds
 * the id and writes its field, a save reads the field through the same binding into stateTree.
 * Derived models fill the table in initialise and name the ids again in writeToTree, so the
 * spelling must agree in both.
 */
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

void MidiFxDataModelBase::resetTree (const juce::Identifier& treeType)
{
    stateTree = juce::ValueTree (treeType);
}

void MidiFxDataModelBase::bindGroup (const juce::String& base, ModulatableValue& group)
{
    using B = ParamBinding;
    bindings.add (base, B::value (group));
    // Slot indices count from 0 and ids from 1, so _modsrc1 and _moddep1 belong to slot 0.
    bindings.add (base + "_modsrc1", B::source (group, 0));
    bindings.add (base + "_modsrc2", B::source (group, 1));
    bindings.add (base + "_moddep1", B::depth (group, 0));
    bindings.add (base + "_moddep2", B::depth (group, 1));
}

void MidiFxDataModelBase::writeBound (const juce::String& id)
{
    const auto position = bindings.indexOf (id);
    // Saving an id that was never bound is a programming error: it asserts in a debug build and is
    // skipped in a release build.
    jassert (position >= 0);

    if (position < 0)
        return;

    const auto value = bindings.load (position);
    juce::var property;

    // The kind picks the property's type: a loaded 1.0 is saved as the int 1, as true or as the
    // double 1.0.
    switch (bindings.getBinding (position).getKind())
    {
        case ParamBinding::Kind::integer: property = (int) value; break;
        case ParamBinding::Kind::toggle:  property = value != 0.0; break;
        case ParamBinding::Kind::real:    property = value; break;
    }

    stateTree.setProperty (juce::Identifier (id), property, nullptr);
}

void MidiFxDataModelBase::writeSlot (const juce::String& id, int slotNumber)
{
    writeBound (id + "_modsrc" + juce::String (slotNumber));
    writeBound (id + "_moddep" + juce::String (slotNumber));
}

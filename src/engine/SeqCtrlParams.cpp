#include "engine/SeqCtrlParams.h"

#include "engine/SnapshotTrees.h"

#include "common/ModSourceBuffer.h"
#include "common/ParamStores.h"

namespace
{
    struct GroupInfo
    {
        const char* id;
        float defaultValue;
        bool depthShaped;
        float fallback; // value read when a saved snapshot lacks the property
    };

    // Record order. "seq_clkmul" reads 0 when missing from a saved snapshot (not its default 0.5);
    // older states rely on that.
    constexpr std::array<GroupInfo, SeqCtrlSnapshot::numGroups> groupInfo { {
        { "seq_dir",         0.0f,  true,  0.0f },
        { "seq_clkmul",      0.5f,  true,  0.0f },
        { "seq_shuffle",     0.5f,  true,  0.5f },
        { "seq_strt",        0.0f,  true,  0.0f },
        { "seq_size",        15.0f, false, 15.0f },
        { "seq_velo",        0.5f,  false, 0.5f },
        { "seq_gate",        0.5f,  false, 0.5f },
        { "seq_acc",         0.5f,  false, 0.5f },
        { "seq_reset",       0.0f,  false, 0.0f },
        { "darkseq_dir1",    0.0f,  false, 0.0f },
        { "darkseq_dir2",    0.0f,  false, 0.0f },
        { "darkseq_oct1",    1.0f,  false, 1.0f },
        { "darkseq_oct2",    1.0f,  false, 1.0f },
        { "darkseq_knobrng", 0.0f,  false, 0.0f },
        { "seq_pshift",      0.0f,  false, 0.0f },
    } };

    constexpr int pShiftGroup = (int) SeqCtrlGroup::pShift;
    constexpr int resetGroup = (int) SeqCtrlGroup::reset;

    // The saved-state order of the fourteen controls before "seq_pshift": "seq_reset" comes last.
    constexpr std::array<int, 14> treeOrder { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, resetGroup };

    const juce::String modActiveSuffix ("_modactivestate");

    juce::String slotId (int group, const char* kind, int slot)
    {
        return juce::String (groupInfo[(size_t) group].id) + kind + juce::String (slot + 1);
    }

    // Saved states are untrusted: a number that is not finite reads as the fallback; sources and
    // depths are limited by SnapshotTrees.
    double readNumber (const juce::ValueTree& tree, const juce::String& key, double fallback)
    {
        const auto value = tree.getProperty (key, fallback).toString().getDoubleValue();
        return std::isfinite (value) ? value : fallback;
    }

    bool readFlag (const juce::ValueTree& tree, const juce::String& key)
    {
        return (float) readNumber (tree, key, 0.0) > 0.5f;
    }

    using SnapshotTrees::readSource;
    using SnapshotTrees::readDepth;
}

//==============================================================================
SeqCtrlSnapshot::SeqCtrlSnapshot (int snapshotIndex) noexcept
    : index (snapshotIndex)
{
    resetToDefaults();
}

SeqCtrlSnapshot::SeqCtrlSnapshot (const SeqCtrlSnapshot& other) noexcept
    : SeqCtrlSnapshot (other.index)
{
}

SeqCtrlSnapshot& SeqCtrlSnapshot::operator= (const SeqCtrlSnapshot& other) noexcept
{
    if (this != &other)
    {
        for (size_t g = 0; g < groups.size(); ++g)
            groups[g].copyFrom (other.groups[g]);

        veloGlobalStep.store (other.veloGlobalStep.load());
        gateGlobalStep.store (other.gateGlobalStep.load());
    }

    return *this;
}

void SeqCtrlSnapshot::resetToDefaults() noexcept
{
    for (size_t g = 0; g < groups.size(); ++g)
        groups[g].resetTo (groupInfo[g].defaultValue);

    veloGlobalStep.store (false);
    gateGlobalStep.store (false);
}

const char* SeqCtrlSnapshot::getGroupId (int g) noexcept
{
    jassert (g >= 0 && g < numGroups);
    return groupInfo[(size_t) juce::jlimit (0, numGroups - 1, g)].id;
}

float SeqCtrlSnapshot::getDefaultValue (int g) noexcept
{
    jassert (g >= 0 && g < numGroups);
    return groupInfo[(size_t) juce::jlimit (0, numGroups - 1, g)].defaultValue;
}

bool SeqCtrlSnapshot::isDepthShaped (int g) noexcept
{
    return g >= 0 && g < numGroups && groupInfo[(size_t) g].depthShaped;
}

void SeqCtrlSnapshot::writeToTree (juce::ValueTree& tree) const
{
    if (! tree.isValid())
        return;

    for (auto g : treeOrder)
    {
        const auto& group = groups[(size_t) g];
        const juce::String id (groupInfo[(size_t) g].id);
        tree.setProperty (id, (double) group.value.load(), nullptr);
        tree.setProperty (id + modActiveSuffix, group.modActive.load() ? 1.0 : 0.0, nullptr);
    }

    tree.setProperty ("seqctrl_velo_globalstep", veloGlobalStep.load() ? 1.0 : 0.0, nullptr);
    tree.setProperty ("seqctrl_gate_globalstep", gateGlobalStep.load() ? 1.0 : 0.0, nullptr);

    const auto& pShift = groups[(size_t) pShiftGroup];
    tree.setProperty ("seq_pshift", (double) pShift.value.load(), nullptr);
    tree.setProperty ("seq_pshift" + modActiveSuffix, pShift.modActive.load(), nullptr);

    for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
    {
        for (int i = 0; i <= (int) treeOrder.size(); ++i)
        {
            const auto g = i < (int) treeOrder.size() ? treeOrder[(size_t) i] : pShiftGroup;
            const auto& group = groups[(size_t) g];
            tree.setProperty (slotId (g, "_modsrc", slot), group.source[(size_t) slot].load(), nullptr);
            // The knob value, so that a saved and reloaded depth is shaped exactly once.
            tree.setProperty (slotId (g, "_moddep", slot), (double) group.getRawDepth (slot), nullptr);
        }
    }
}

void SeqCtrlSnapshot::readFromTree (const juce::ValueTree& tree, const KnobEasingTables& easing)
{
    auto readGroup = [&] (int g)
    {
        const juce::String id (groupInfo[(size_t) g].id);
        groups[(size_t) g].value.exchange ((float) readNumber (tree, id, groupInfo[(size_t) g].fallback));
        groups[(size_t) g].modActive.exchange (readFlag (tree, id + modActiveSuffix));
    };

    for (auto g : treeOrder)
        readGroup (g);

    veloGlobalStep.exchange (readFlag (tree, "seqctrl_velo_globalstep"));
    gateGlobalStep.exchange (readFlag (tree, "seqctrl_gate_globalstep"));
    readGroup (pShiftGroup);

    for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
    {
        for (int g = 0; g < numGroups; ++g)
        {
            auto& group = groups[(size_t) g];
            group.source[(size_t) slot].exchange (readSource (tree, slotId (g, "_modsrc", slot)));

            const auto knobDepth = readDepth (tree, slotId (g, "_moddep", slot));
            const auto used = isDepthShaped (g) ? SeqCtrlParams::shapeWithEasing (easing, knobDepth) : knobDepth;
            group.rawDepth[(size_t) slot].exchange (knobDepth);
            group.depth[(size_t) slot].exchange (used);
        }
    }
}

//==============================================================================
SeqCtrlParams::SeqCtrlParams()
{
    for (int i = 0; i < numSnapshots; ++i)
        snapshots[(size_t) i].index = i;

    resetToDefaults();
    SeqCtrlSnapshot (0).writeToTree (defaultSnapshotTree);
}

void SeqCtrlParams::addId (const juce::String& id, IdTarget target)
{
    jassert (ids.size() < numIds);

    if (ids.size() < numIds)
    {
        targets[(size_t) ids.size()] = target;
        ids.add (id);
    }
}

void SeqCtrlParams::addGroupIds (int group)
{
    const juce::String id (groupInfo[(size_t) group].id);
    addId (id, { Target::value, group, 0 });
    addId (slotId (group, "_modsrc", 0), { Target::source, group, 0 });
    addId (slotId (group, "_modsrc", 1), { Target::source, group, 1 });
    addId (slotId (group, "_moddep", 0), { Target::depth, group, 0 });
    addId (slotId (group, "_moddep", 1), { Target::depth, group, 1 });
}

void SeqCtrlParams::buildIds()
{
    ids.clear();

    // Handler order: "seq_reset" follows the Dark groups here, unlike the record order.
    for (auto g : { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13 })
        addGroupIds (g);

    addId ("seqctrl_velo_globalstep", { Target::veloGlobalStep });
    addId ("seqctrl_gate_globalstep", { Target::gateGlobalStep });
    addGroupIds (resetGroup);
    addId ("seq_mode", { Target::seqMode });
    addId ("seq_clock", { Target::clock });
    addId ("seq_clktype", { Target::clockType });
    addId ("snapshot_snap", { Target::snapshot });
    addGroupIds (pShiftGroup);
    addId ("seq_clkstrthostsync", { Target::hostSync });
    addId ("seq_midich", { Target::midiChannel });

    jassert (ids.size() == numIds);
}

bool SeqCtrlParams::setParameterIfOwned (const juce::String& id, double value, int snapshot)
{
    const auto k = ids.indexOf (id);

    if (k < 0)
        return false;

    store (targets[(size_t) k], value, snapshot);
    return true;
}

void SeqCtrlParams::setParameter (const juce::String& id, double value, int snapshot)
{
    setParameterIfOwned (id, value, snapshot);
}

bool SeqCtrlParams::isValidSnapshot (int snapshot) const noexcept
{
    return snapshot >= 0 && snapshot < numSnapshots;
}

float SeqCtrlParams::shapeWithEasing (const KnobEasingTables& easing, double knobDepth) noexcept
{
    if (knobDepth == 0.0 || std::isnan (knobDepth))
        return 0.0f;

    const auto shaped = easing.process (0, std::abs (knobDepth));
    return (float) (knobDepth < 0.0 ? -shaped : shaped);
}

float SeqCtrlParams::shapeDepth (int group, double knobDepth) const noexcept
{
    return SeqCtrlSnapshot::isDepthShaped (group) ? shapeWithEasing (*knobEasing, knobDepth)
                                                  : (float) knobDepth;
}

void SeqCtrlParams::store (const IdTarget& t, double value, int snapshot)
{
    switch (t.target)
    {
        case Target::veloGlobalStep:
        case Target::gateGlobalStep:
        case Target::value:
        case Target::source:
        case Target::depth:
        {
            if (! isValidSnapshot (snapshot))
                return;

            auto& snap = snapshots[(size_t) snapshot];
            auto& group = snap.groups[(size_t) t.group];

            if (t.target == Target::value)
                group.value.exchange ((float) value);
            else if (t.target == Target::source)
                group.setSource (t.slot, ParamStores::truncateToInt (value));
            else if (t.target == Target::depth)
                group.setDepth (t.slot, (float) value, shapeDepth (t.group, value));
            else if (t.target == Target::veloGlobalStep)
                snap.veloGlobalStep.exchange (value > 0.5);
            else
                snap.gateGlobalStep.exchange (value > 0.5);

            return;
        }

        case Target::seqMode:     seqMode.exchange (ParamStores::truncateToInt (value));         break;
        case Target::clock:       clockDivision.exchange (ParamStores::truncateToInt (value));   break;
        case Target::clockType:   clockType.exchange (ParamStores::truncateToInt (value));       break;
        case Target::snapshot:    currentSnapshot.exchange (ParamStores::truncateToInt (value)); break;

        case Target::hostSync:
            startPosHostSync.exchange (value > 0.5);
            return;

        case Target::midiChannel:
            midiChannel.exchange (ParamStores::truncateToInt (value + 1.0));
            return;
    }

    dirty.exchange (true);
}

void SeqCtrlParams::updateModActive (int group, int snapshot)
{
    jassert (group >= 0 && group < SeqCtrlSnapshot::numGroups);

    if (isValidSnapshot (snapshot) && group >= 0 && group < SeqCtrlSnapshot::numGroups)
        snapshots[(size_t) snapshot].groups[(size_t) group].updateModActive();
}

void SeqCtrlParams::resetToDefaults()
{
    for (auto& s : snapshots)
        s.resetToDefaults();
}

void SeqCtrlParams::saveSnapshots()
{
    SnapshotTrees::save (snapshots, snapshotCount, snapshotTree, defaultSnapshotTree);
}

void SeqCtrlParams::loadSnapshots (const juce::ValueTree& tree)
{
    SnapshotTrees::load (snapshots, tree, defaultSnapshotTree, [this] (auto& snapshot, const juce::ValueTree& source)
    {
        snapshot.readFromTree (source, *knobEasing);
    });
}

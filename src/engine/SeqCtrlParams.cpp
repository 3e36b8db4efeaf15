/*
 * Keeps the sequencer controls' snapshots and routes string parameter ids to their fields. A table
 * describes each control group; the ids of a group's value and modulation slots are built from it
 * and bound to the fields of snapshot 0, which stands as prototype for the others. Stores name the
 * snapshot they mean by index. Saving and loading go through a property list that looks its
 * entries up among these bindings, so binding has to come first, and the default tree can be
 * written only once that list exists.
 */
#include "engine/SeqCtrlParams.h"
#include "engine/sequencers/SeqStateParams.h"

namespace
{
    // Rows are found by group index, so their order has to agree with the SeqCtrlGroup values and
    // with the literal indices in treeOrder and bindAll.
    struct GroupInfo
    {
        const char* id;
        float defaultValue;
        // Set for the first four rows; shapeDepth passes the knob depth of the other groups
        // through without easing.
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

    // Slots count from 0 in the code but from 1 in the ids: group 1 with "_moddep" and slot 0
    // gives "seq_clkmul_moddep1".
    juce::String slotId (int group, const char* kind, int slot)
    {
        return juce::String (groupInfo[(size_t) group].id) + kind + juce::String (slot + 1);
    }

    // The shaped depths: sign(d) x E(|d|), E being the record's easing table 0.
    double easedDepth (const void* easing, double knobDepth) noexcept
    {
        // The context arrives untyped, so this cast must match the pointer bindGroup passes, the
        // address of the KnobEasingTables behind knobEasing.
        return (double) SeqCtrlParams::shapeWithEasing (*static_cast<const KnobEasingTables*> (easing), knobDepth);
    }

    // Turns a zero-based choice into a channel number: 0 becomes 1 and 15 becomes 16. The range is
    // not checked here.
    double nextChannel (const void*, double value) noexcept
    {
        return value + 1.0;
    }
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

// Copies the control values only. index and treeProperties stay as they are, so an assigned
// snapshot keeps its own place and property list.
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
    // Debug builds stop on a bad index; release builds clamp it, so -1 gives "seq_dir" and 15
    // gives "seq_pshift".
    return groupInfo[(size_t) juce::jlimit (0, numGroups - 1, g)].id;
}

float SeqCtrlSnapshot::getDefaultValue (int g) noexcept
{
    jassert (g >= 0 && g < numGroups);
    return groupInfo[(size_t) juce::jlimit (0, numGroups - 1, g)].defaultValue;
}

void SeqCtrlSnapshot::writeToTree (juce::ValueTree& tree) const
{
    jassert (treeProperties != nullptr);

    // The list is shared by the snapshots and its bindings refer to the prototype, so passing this
    // selects whose fields are written. Without a list the tree is left untouched.
    if (treeProperties != nullptr)
        SnapshotTrees::write (*treeProperties, this, tree);
}

void SeqCtrlSnapshot::readFromTree (const juce::ValueTree& tree)
{
    jassert (treeProperties != nullptr);

    if (treeProperties != nullptr)
        SnapshotTrees::read (*treeProperties, this, tree);
}

bool SeqCtrlSnapshot::isDepthShaped (int g) noexcept
{
    // An index outside the table answers false instead of being clamped as in getGroupId.
    return g >= 0 && g < numGroups && groupInfo[(size_t) g].depthShaped;
}

//==============================================================================
SeqCtrlParams::SeqCtrlParams()
{
    for (int i = 0; i < numSnapshots; ++i)
        snapshots[(size_t) i].index = i;

    bindings.setSnapshots (snapshots);
    resetToDefaults();
    // Sets snapshotProperties, which the default tree below depends on: a snapshot without a list
    // writes nothing.
    buildIds();

    const auto* properties = snapshotProperties.get();

    // A ValueTree is a handle to shared data, so createCopy gives this object a tree of its own;
    // changing it cannot alter the shared defaults.
    defaultSnapshotTree = SeqStateStore::sharedDefaults ([properties] (juce::ValueTree& tree)
    {
        // This local snapshot holds the constructor's defaults. It needs the list set by hand
        // because buildIds attaches it only to the members of the array.
        SeqCtrlSnapshot snapshot (0);
        snapshot.treeProperties = properties;
        snapshot.writeToTree (tree);
    }).createCopy();
}

// Adds the group's ids in a fixed order: the value, then the sources of all slots, then the depths
// of all slots. For "seq_size" that starts with "seq_size", goes on with "seq_size_modsrc1" and
// later reaches "seq_size_moddep1".
void SeqCtrlParams::bindGroup (int group)
{
    using B = ParamBinding;
    auto& prototype = snapshots[0];
    auto& values = prototype.groups[(size_t) group];
    const auto shape = SeqCtrlSnapshot::isDepthShaped (group) ? easedDepth : nullptr;

    bindings.add (groupInfo[(size_t) group].id, B::value (values).inSnapshot (&prototype));

    for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
        bindings.add (slotId (group, "_modsrc", slot), B::source (values, slot).inSnapshot (&prototype));

    for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
        bindings.add (slotId (group, "_moddep", slot), B::depth (values, slot, shape, &*knobEasing).inSnapshot (&prototype));
}

void SeqCtrlParams::buildIds()
{
    // The bindings shape depths with the shared easing tables: held here, they live as long as the bindings.
    static const KnobEasingTablesRef knobEasingOfSharedBindings;

    // makeSnapshotProperties looks ids up in the bindings, so it relies on bindAll having filled
    // them.
    snapshotProperties = SnapshotTrees::bindShared (*this, bindings, [this] { bindAll(); },
                                                    [this] { return makeSnapshotProperties(); });
    // An id added to or removed from bindAll needs the same change in numIds.
    jassert (bindings.size() == numIds);

    for (auto& snapshot : snapshots)
        snapshot.treeProperties = snapshotProperties.get();
}

void SeqCtrlParams::bindAll()
{
    using B = ParamBinding;
    auto& prototype = snapshots[0];

    // Handler order: "seq_reset" follows the Dark groups here, unlike the record order.
    for (auto g : { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13 })
        bindGroup (g);

    bindings.add ("seqctrl_velo_globalstep", B::toggle (prototype.veloGlobalStep).inSnapshot (&prototype));
    bindings.add ("seqctrl_gate_globalstep", B::toggle (prototype.gateGlobalStep).inSnapshot (&prototype));
    bindGroup (resetGroup);
    // These controls exist once per object, not once per snapshot, hence no inSnapshot. The four
    // integers here raise dirty when bound this way; "seq_clkstrthostsync" and "seq_midich" below
    // do not.
    bindings.add ("seq_mode", B::integer (seqMode).raising (dirty));
    bindings.add ("seq_clock", B::integer (clockDivision).raising (dirty));
    bindings.add ("seq_clktype", B::integer (clockType).raising (dirty));
    bindings.add ("snapshot_snap", B::integer (currentSnapshot).raising (dirty));
    bindGroup (pShiftGroup);
    bindings.add ("seq_clkstrthostsync", B::toggle (startPosHostSync));
    bindings.add ("seq_midich", B::integer (midiChannel, nextChannel));

}

// Fixes the order of the saved properties: value and flag of the fourteen older groups, the two
// global-step toggles, the "seq_pshift" pair, then the sources and depths slot by slot.
SnapshotTrees::PropertyList SeqCtrlParams::makeSnapshotProperties()
{
    using SnapshotTrees::Read;
    using SnapshotTrees::Stored;
    auto& prototype = snapshots[0];
    SnapshotTrees::PropertyList list;

    const auto named = [this] (const juce::String& id) { return bindings.getBinding (bindings.indexOf (id)); };

    const auto addValueAndFlag = [&] (int g, Stored flagStored)
    {
        const juce::String id (groupInfo[(size_t) g].id);
        // bindAll registers no id for the modulation flag, so its binding is made here directly on
        // the prototype's field.
        const auto flag = ParamBinding::toggle (prototype.groups[(size_t) g].modActive).inSnapshot (&prototype);
        list.push_back ({ id, named (id), Stored::number, Read::number, groupInfo[(size_t) g].fallback });
        list.push_back ({ id + modActiveSuffix, flag, flagStored, Read::numberFlag, 0.0 });
    };

    for (auto g : treeOrder)
        addValueAndFlag (g, Stored::numberFlag);

    for (const auto* id : { "seqctrl_velo_globalstep", "seqctrl_gate_globalstep" })
        list.push_back ({ id, named (id), Stored::numberFlag, Read::numberFlag, 0.0 });

    // "seq_pshift" writes its flag as a bool, unlike the others.
    addValueAndFlag (pShiftGroup, Stored::boolean);

    for (int slot = 0; slot < ModulatableValue::numSlots; ++slot)
    {
        // Runs once more than treeOrder has entries: i = 14 selects pShiftGroup, so "seq_pshift"
        // closes each slot's run of source and depth pairs.
        for (int i = 0; i <= (int) treeOrder.size(); ++i)
        {
            const auto g = i < (int) treeOrder.size() ? treeOrder[(size_t) i] : pShiftGroup;
            const auto source = slotId (g, "_modsrc", slot);
            const auto depth = slotId (g, "_moddep", slot);
            list.push_back ({ source, named (source), Stored::integer, Read::source, 0.0 });
            // The knob value, so that a saved and reloaded depth is shaped exactly once.
            list.push_back ({ depth, named (depth), Stored::number, Read::depth, 0.0 });
        }
    }

    return list;
}

// Returns whether the id was taken, so a caller can tell an id that belongs elsewhere;
// setParameter makes the same store and drops that answer.
bool SeqCtrlParams::setParameterIfOwned (const juce::String& id, double value, int snapshot)
{
    return bindings.storeIfOwned (id, value, snapshot);
}

void SeqCtrlParams::setParameter (const juce::String& id, double value, int snapshot)
{
    bindings.storeIfOwned (id, value, snapshot);
}

float SeqCtrlParams::shapeWithEasing (const KnobEasingTables& easing, double knobDepth) noexcept
{
    // NaN compares unequal to 0, so it needs its own test to be kept away from the table lookup.
    if (knobDepth == 0.0 || std::isnan (knobDepth))
        return 0.0f;

    // The table sees only the magnitude and the sign is put back afterwards, so opposite depths
    // shape to opposite values: if 0.5 gives s, -0.5 gives -s.
    const auto shaped = easing.process (0, std::abs (knobDepth));
    return (float) (knobDepth < 0.0 ? -shaped : shaped);
}

float SeqCtrlParams::shapeDepth (int group, double knobDepth) const noexcept
{
    // Shares shapeWithEasing with the easedDepth hook given to the bindings, so both ways of
    // shaping a depth agree.
    return SeqCtrlSnapshot::isDepthShaped (group) ? shapeWithEasing (*knobEasing, knobDepth)
                                                  : (float) knobDepth;
}

void SeqCtrlParams::updateModActive (int group, int snapshot)
{
    jassert (group >= 0 && group < SeqCtrlSnapshot::numGroups);

    // Repeats the group check for release builds, where the assertion is gone; a bad group or
    // snapshot index is ignored, not clamped.
    if (juce::isPositiveAndBelow (snapshot, numSnapshots) && group >= 0 && group < SeqCtrlSnapshot::numGroups)
        snapshots[(size_t) snapshot].groups[(size_t) group].updateModActive();
}

// Resets the snapshots only; the mode, clock, MIDI channel and current snapshot index keep their
// values.
void SeqCtrlParams::resetToDefaults()
{
    for (auto& s : snapshots)
        s.resetToDefaults();
}


void SeqCtrlParams::saveSnapshots()
{
    SnapshotTrees::save (snapshots, snapshotCount, snapshotTree, defaultSnapshotTree,
                         [] (const SeqCtrlSnapshot& snapshot, juce::ValueTree& tree) { snapshot.writeToTree (tree); });
}

void SeqCtrlParams::loadSnapshots (const juce::ValueTree& tree)
{
    readSnapshots (tree, snapshots);
}

// Being const, it can fill a separate array while this object's own snapshots stay as they are;
// loadSnapshots passes the live ones.
void SeqCtrlParams::readSnapshots (const juce::ValueTree& tree, Snapshots& into) const
{
    // Has to precede the load: readFromTree leaves a snapshot unchanged when it has no property
    // list.
    SnapshotTrees::adopt (into, snapshotProperties.get());
    SnapshotTrees::load (into, tree, defaultSnapshotTree,
                         [] (SeqCtrlSnapshot& snapshot, const juce::ValueTree& source) { snapshot.readFromTree (source); });
}

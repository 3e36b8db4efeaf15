/*
 * Keeps the Hexa's values, modulation sources and depths per snapshot, and connects them to
 * parameter ids and to the properties of a saved tree. Bindings are described once on the first
 * snapshot as a prototype, and the snapshot number given with a store says which one is meant.
 * Pitch cells and probabilities are objects with their own modulation slots, while the three
 * weight groups are parallel arrays that one set of helpers handles alike. Storing a weight's
 * source or depth also refreshes the flags that say whether modulation is active. The constructor
 * binds the ids before it builds the default tree, because writing a tree needs the property list
 * made with the bindings.
 */
#include "engine/HexaParams.h"
#include "engine/sequencers/SeqStateParams.h"

namespace
{
    using Snap = HexaSnapshot;

    // These tables serve both resetToDefaults and, through weightDefault, the fallbacks in the
    // property list, so the two agree.
    constexpr std::array<float, Snap::numStepActs> stepActDefaults { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr std::array<float, Snap::numCenterStepActs> centerStepActDefaults { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr std::array<float, Snap::numStepOcts> stepOctDefaults { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

    template <typename T, size_t N>
    void storeAll (Snap::Atomics<T, N>& a, const std::array<T, N>& v) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            a[i].store (v[i]);
    }

    /** A weight group (one slot per entry) seen through plain pointers, whatever its length. */
    struct WeightRefs
    {
        // The pointers lead into the snapshot the view was made from, so the view must not outlive
        // it.
        std::atomic<float>* value;
        std::atomic<float>* depth;
        std::atomic<float>* rawDepth;
        std::atomic<int>* source;
        std::atomic<bool>* modActive;
        // One flag for the whole group, unlike the pointers, which lead to one element per entry.
        std::atomic<bool>& anyModActive;
        // The pointers carry no length, so every loop over the group has to stop at this count.
        int count;
    };

    // Takes a mutable snapshot even for reading, so callers that hold a const one cast it, and
    // then only load.
    WeightRefs weightRefs (Snap& s, HexaGroup g) noexcept
    {
        if (g == HexaGroup::stepAct)
            return { s.stepAct.data(), s.stepActDepth.data(), s.stepActRawDepth.data(), s.stepActSource.data(),
                     s.stepActModActive.data(), s.stepActAnyModActive, Snap::numStepActs };

        if (g == HexaGroup::centerStepAct)
            return { s.centerStepAct.data(), s.centerStepActDepth.data(), s.centerStepActRawDepth.data(),
                     s.centerStepActSource.data(), s.centerStepActModActive.data(), s.centerStepActAnyModActive,
                     Snap::numCenterStepActs };

        // Without assertions any other group would be taken for stepOct, so callers either name a
        // weight group outright or test isWeightGroup first.
        jassert (g == HexaGroup::stepOct);
        return { s.stepOct.data(), s.stepOctDepth.data(), s.stepOctRawDepth.data(), s.stepOctSource.data(),
                 s.stepOctModActive.data(), s.stepOctAnyModActive, Snap::numStepOcts };
    }

    // entry counts from 0 and is not checked here: it must lie within the group's table.
    float weightDefault (HexaGroup g, int entry) noexcept
    {
        const auto e = (size_t) entry;

        if (g == HexaGroup::stepAct)
            return stepActDefaults[e];

        return g == HexaGroup::centerStepAct ? centerStepActDefaults[e] : stepOctDefaults[e];
    }

    bool isWeightGroup (HexaGroup g) noexcept
    {
        return g == HexaGroup::stepAct || g == HexaGroup::centerStepAct || g == HexaGroup::stepOct;
    }

    // The number of valid entries, counted from 0. A probability group is a single value, so only
    // entry 0 exists there.
    int entryCount (HexaGroup g) noexcept
    {
        switch (g)
        {
            case HexaGroup::pitch:         return Snap::numCells;
            case HexaGroup::stepAct:       return Snap::numStepActs;
            case HexaGroup::centerStepAct: return Snap::numCenterStepActs;
            case HexaGroup::stepOct:       return Snap::numStepOcts;
            case HexaGroup::trigProb:
            case HexaGroup::slurProb:
            case HexaGroup::accProb:       return 1;
        }

        // Reached only by a value that is no enumerator; a count of 0 makes updateModActive turn
        // away every entry.
        return 0;
    }

    /** The entry's flag from its one slot, then the group's any-flag from every entry's flag. */
    void updateWeightFlags (Snap& s, HexaGroup g, int entry) noexcept
    {
        auto w = weightRefs (s, g);
        // Modulation counts as active only with a source above 0 and a shaped depth other than 0:
        // source 3 with depth 0 gives false, and so does source 0 with depth 0.5.
        w.modActive[entry].exchange (w.source[entry].load() > 0 && w.depth[entry].load() != 0.0f);

        bool any = false;

        // The group's flag is worked out from all entries, since switching one off must not clear
        // it while another is active: false, true, false still gives true.
        for (int i = 0; i < w.count; ++i)
            any = any || w.modActive[i].load();

        w.anyModActive.exchange (any);
    }

    /** The modulatable value of a probability group. */
    template <typename Fn>
    void withProbability (Snap& s, HexaGroup g, Fn&& fn)
    {
        // Whatever is neither trigProb nor slurProb ends at accent, so callers have to rule out
        // the pitch and weight groups first.
        if (g == HexaGroup::trigProb)
            fn (s.trigger);
        else if (g == HexaGroup::slurProb)
            fn (s.slur);
        else
            fn (s.accent);
    }

    //==========================================================================
    // The weights' one slot, stored by the snapshot: argument = entry.
    template <HexaGroup group>
    void storeWeightSource (void* snapshot, double value, const ParamBinding& b) noexcept
    {
        auto& s = *static_cast<Snap*> (snapshot);
        weightRefs (s, group).source[b.getArgument()].exchange (ParamStores::truncateToInt (value));
        // Comes after the store, because the flags are worked out from the source and depth the
        // snapshot then holds.
        updateWeightFlags (s, group, b.getArgument());
    }

    template <HexaGroup group>
    double loadWeightSource (const void* snapshot, const ParamBinding& b) noexcept
    {
        return (double) weightRefs (*static_cast<Snap*> (const_cast<void*> (snapshot)), group).source[b.getArgument()].load();
    }

    template <HexaGroup group>
    void storeWeightDepth (void* snapshot, double value, const ParamBinding& b) noexcept
    {
        auto& s = *static_cast<Snap*> (snapshot);
        auto w = weightRefs (s, group);
        // Both forms are kept: the knob's depth to be read back, and the shaped one, from which
        // the active flag is derived.
        w.rawDepth[b.getArgument()].exchange ((float) value);
        w.depth[b.getArgument()].exchange ((float) b.transformed (value));
        updateWeightFlags (s, group, b.getArgument());
    }

    template <HexaGroup group>
    double loadWeightDepth (const void* snapshot, const ParamBinding& b) noexcept
    {
        // Returns the knob's depth, so that storing a loaded value gives the same state. If the
        // curve turned 0.5 into 0.25, returning 0.25 would have it shaped a second time at the
        // next store.
        return (double) weightRefs (*static_cast<Snap*> (const_cast<void*> (snapshot)), group).rawDepth[b.getArgument()].load();
    }

    /** Every Hexa depth the engine uses is depthCurve (knob depth). */
    double curvedDepth (const void* curves, double knobDepth) noexcept
    {
        // The context is untyped, so every binding that uses this function has to pass the address
        // of a ModDepthCurves.
        return (double) static_cast<const ModDepthCurves*> (curves)->depthCurve ((float) knobDepth);
    }

    /** base + N for the group's values, then base + N + "_modsrc1", then base + N + "_moddep1". */
    template <HexaGroup group>
    void bindWeights (ParamBindings& bindings, Snap& prototype, const juce::String& base, const ModDepthCurves& curves)
    {
        using B = ParamBinding;
        auto w = weightRefs (prototype, group);

        // Ids count from 1 and entries from 0: the id ending in 3 is bound to value[2].
        for (int n = 1; n <= w.count; ++n)
            bindings.add (base + juce::String (n), B::real (w.value[n - 1]).inSnapshot (&prototype));

        for (int n = 1; n <= w.count; ++n)
            bindings.add (base + juce::String (n) + "_modsrc1",
                          B::custom (&prototype, storeWeightSource<group>, loadWeightSource<group>, B::Kind::integer)
                              .withArgument (n - 1)
                              .inSnapshot (&prototype));

        for (int n = 1; n <= w.count; ++n)
            bindings.add (base + juce::String (n) + "_moddep1",
                          B::custom (&prototype, storeWeightDepth<group>, loadWeightDepth<group>, B::Kind::real)
                              .withArgument (n - 1)
                              .withContext (&curves)
                              .withTransform (curvedDepth)
                              .inSnapshot (&prototype));
    }
}

//==============================================================================
HexaSnapshot::HexaSnapshot (int snapshotIndex) noexcept
    : index (snapshotIndex)
{
    resetToDefaults();
}

HexaSnapshot::HexaSnapshot (const HexaSnapshot& other) noexcept
    : HexaSnapshot (other.index)
{
}

// Takes over values and modulation only: index and treeProperties stay this snapshot's own, so it
// keeps its place and its property list.
HexaSnapshot& HexaSnapshot::operator= (const HexaSnapshot& o) noexcept
{
    if (this == &o)
        return *this;

    for (size_t c = 0; c < (size_t) numCells; ++c)
        pitchCells[c].copyFrom (o.pitchCells[c]);

    for (auto g : { HexaGroup::stepAct, HexaGroup::centerStepAct, HexaGroup::stepOct })
    {
        auto dst = weightRefs (*this, g);
        auto src = weightRefs (const_cast<HexaSnapshot&> (o), g);

        // Element by element, since std::atomic has no copy assignment.
        for (int i = 0; i < dst.count; ++i)
        {
            dst.value[i].store (src.value[i].load());
            dst.depth[i].store (src.depth[i].load());
            dst.rawDepth[i].store (src.rawDepth[i].load());
            dst.source[i].store (src.source[i].load());
            // The flags can be copied as they are, because the source and depth they follow from
            // are copied too.
            dst.modActive[i].store (src.modActive[i].load());
        }

        dst.anyModActive.store (src.anyModActive.load());
    }

    trigger.copyFrom (o.trigger);
    slur.copyFrom (o.slur);
    accent.copyFrom (o.accent);
    return *this;
}

// Leaves index and treeProperties alone, so a snapshot that is already bound can be reset at any
// time without binding it again.
void HexaSnapshot::resetToDefaults() noexcept
{
    for (auto& cell : pitchCells)
        cell.resetTo (0.0f);

    storeAll (stepAct, stepActDefaults);
    storeAll (centerStepAct, centerStepActDefaults);
    storeAll (stepOct, stepOctDefaults);

    for (auto g : { HexaGroup::stepAct, HexaGroup::centerStepAct, HexaGroup::stepOct })
    {
        auto w = weightRefs (*this, g);

        for (int i = 0; i < w.count; ++i)
        {
            // With source 0 and depth 0 the rule in updateWeightFlags gives false, so the flags
            // below are stored directly instead of being worked out.
            w.depth[i].store (0.0f);
            w.rawDepth[i].store (0.0f);
            w.source[i].store (0);
            w.modActive[i].store (false);
        }

        w.anyModActive.store (false);
    }

    // Of the three probabilities only the trigger starts at 1; the fallbacks in
    // makeSnapshotProperties have to match these values.
    trigger.resetTo (1.0);
    slur.resetTo (0.0f);
    accent.resetTo (0.0f);
}

// Needs the property list that HexaParams hands to its snapshots. Without one this asserts in a
// debug build and otherwise leaves the tree untouched.
void HexaSnapshot::writeToTree (juce::ValueTree& tree) const
{
    jassert (treeProperties != nullptr);

    if (treeProperties != nullptr)
        SnapshotTrees::write (*treeProperties, this, tree);
}

// The same precondition as for writing: without a property list the snapshot keeps its values.
void HexaSnapshot::readFromTree (const juce::ValueTree& tree)
{
    jassert (treeProperties != nullptr);

    if (treeProperties != nullptr)
        SnapshotTrees::read (*treeProperties, this, tree);
}

// Gives the depth as the knob set it, before the curve. entry and slot count from 0.
double HexaSnapshot::getRawDepth (HexaGroup group, int entry, int slot) const noexcept
{
    auto& s = const_cast<HexaSnapshot&> (*this);
    jassert (entry >= 0 && entry < entryCount (group) && slot >= 0 && slot < numSlots);
    // An index out of range asserts in a debug build and is otherwise moved to the nearest valid
    // one: slot -1 reads slot 0.
    const auto e = juce::jlimit (0, entryCount (group) - 1, entry);
    const auto m = juce::jlimit (0, numSlots - 1, slot);

    if (group == HexaGroup::pitch)
        return (double) pitchCells[(size_t) e].getRawDepth (m);

    // A weight has a single modulation slot, so a higher slot reads as depth 0.
    if (isWeightGroup (group))
        return m == 0 ? (double) weightRefs (s, group).rawDepth[e].load() : 0.0;

    double result = 0.0;
    withProbability (s, group, [&result, m] (const auto& p) { result = (double) p.getRawDepth (m); });
    return result;
}

//==============================================================================
HexaParams::HexaParams()
{
    for (int i = 0; i < numSnapshots; ++i)
        snapshots[(size_t) i].index = i;

    bindings.setSnapshots (snapshots);
    resetToDefaults();
    buildIds();

    // Read only after buildIds, which fills snapshotProperties; the lambda below captures the
    // plain pointer.
    const auto* properties = snapshotProperties.get();

    // A newly built snapshot already holds the defaults, and needs only the property list before
    // it can be written. A ValueTree refers to shared data, so createCopy gives this object a tree
    // of its own.
    defaultSnapshotTree = SeqStateStore::sharedDefaults ([properties] (juce::ValueTree& tree)
    {
        HexaSnapshot snapshot (0);
        snapshot.treeProperties = properties;
        snapshot.writeToTree (tree);
    }).createCopy();
}

void HexaParams::bindProbability (const juce::String& base, HexaGroup group)
{
    auto& prototype = snapshots[0];

    // The lambda is generic, so it works with whichever of the three members the group selects.
    withProbability (prototype, group, [&] (auto& values)
    {
        using B = ParamBinding;
        bindings.add (base, B::value (values).inSnapshot (&prototype));
        // Slots count from 1 in the ids and from 0 in the bindings: "_modsrc1" is slot 0.
        bindings.add (base + "_modsrc1", B::source (values, 0).inSnapshot (&prototype));
        bindings.add (base + "_modsrc2", B::source (values, 1).inSnapshot (&prototype));
        // &*depthCurves is the address of the curves themselves, not of this object's reference to
        // them, as bindings may be shared between objects.
        bindings.add (base + "_moddep1", B::depth (values, 0, curvedDepth, &*depthCurves).inSnapshot (&prototype));
        bindings.add (base + "_moddep2", B::depth (values, 1, curvedDepth, &*depthCurves).inSnapshot (&prototype));
    });
}

void HexaParams::buildIds()
{
    // The bindings shape depths with the shared depth curves: held here, they live as long as the bindings.
    static const ModDepthCurvesRef depthCurvesOfSharedBindings;

    // makeSnapshotProperties looks its bindings up by id, so bindAll has to have run before it.
    snapshotProperties = SnapshotTrees::bindShared (*this, bindings, [this] { bindAll(); },
                                                    [this] { return makeSnapshotProperties(); });
    // Catches, in a debug build, an id added or removed without a change to numIds.
    jassert (bindings.size() == numIds);

    // All snapshots point at one list, which snapshotProperties has to keep alive as long as they
    // use it.
    for (auto& snapshot : snapshots)
        snapshot.treeProperties = snapshotProperties.get();
}

void HexaParams::bindAll()
{
    using B = ParamBinding;
    auto& prototype = snapshots[0];
    const juce::String pitchBase ("hexa_pitch");

    for (int n = 1; n <= HexaSnapshot::numCells; ++n)
        bindings.add (pitchBase + juce::String (n), B::value (prototype.pitchCells[(size_t) n - 1]).inSnapshot (&prototype));

    // All slots of one cell come before the next cell: hexa_pitch1_modsrc1, hexa_pitch1_modsrc2,
    // then hexa_pitch2_modsrc1. The depths below follow the same order.
    for (int n = 1; n <= HexaSnapshot::numCells; ++n)
        for (int m = 1; m <= HexaSnapshot::numSlots; ++m)
            bindings.add (pitchBase + juce::String (n) + "_modsrc" + juce::String (m),
                          B::source (prototype.pitchCells[(size_t) n - 1], m - 1).inSnapshot (&prototype));

    for (int n = 1; n <= HexaSnapshot::numCells; ++n)
        for (int m = 1; m <= HexaSnapshot::numSlots; ++m)
            bindings.add (pitchBase + juce::String (n) + "_moddep" + juce::String (m),
                          B::depth (prototype.pitchCells[(size_t) n - 1], m - 1, curvedDepth, &*depthCurves).inSnapshot (&prototype));

    bindWeights<HexaGroup::stepAct> (bindings, prototype, "hexa_stepact", *depthCurves);
    bindWeights<HexaGroup::centerStepAct> (bindings, prototype, "hexa_centerstepact", *depthCurves);
    bindWeights<HexaGroup::stepOct> (bindings, prototype, "hexa_stepoct", *depthCurves);
    bindProbability ("hexa_trigprob", HexaGroup::trigProb);
    bindProbability ("hexa_slurprob", HexaGroup::slurProb);
    bindProbability ("hexa_accprob", HexaGroup::accProb);

}

// Describes each property of a snapshot's tree: its key, the field behind it, how it is stored and
// read, and a fallback. The length of the list is also the Hexa's share of the values
// SnapshotHistory keeps per snapshot, flags included.
SnapshotTrees::PropertyList HexaParams::makeSnapshotProperties()
{
    using SnapshotTrees::Read;
    using SnapshotTrees::Stored;
    auto& prototype = snapshots[0];
    SnapshotTrees::PropertyList list;

    // Only for ids bindAll has bound: the index found is passed on without a check.
    const auto named = [this] (const juce::String& id) { return bindings.getBinding (bindings.indexOf (id)); };
    // The active flags have no parameter id to look up, so their bindings are made here, on the
    // prototype like the others.
    const auto flag = [&prototype] (std::atomic<bool>& field) { return ParamBinding::toggle (field).inSnapshot (&prototype); };

    // Mod-active keys put the number after the suffix ("hexa_pitch_modactivestate3"), source and
    // depth keys between base and suffix ("hexa_pitch3_modsrc1").
    const auto addValue = [&] (const juce::String& id, double fallback)
    {
        list.push_back ({ id, named (id), Stored::number, Read::varNumber, fallback });
    };

    const auto addFlag = [&] (const juce::String& key, std::atomic<bool>& field)
    {
        list.push_back ({ key, flag (field), Stored::boolean, Read::varFlag, 0.0 });
    };

    // m counts from 1, as in the ids: "hexa_pitch3" with m 2 gives "hexa_pitch3_modsrc2" and
    // "hexa_pitch3_moddep2".
    const auto addSlot = [&] (const juce::String& id, int m)
    {
        const auto source = id + "_modsrc" + juce::String (m);
        const auto depth = id + "_moddep" + juce::String (m);
        list.push_back ({ source, named (source), Stored::integer, Read::source, 0.0 });
        list.push_back ({ depth, named (depth), Stored::number, Read::depth, 0.0 });
    };

    // n counts from 1, hence n - 1 for the default and the flag. Only slot 1 is added, since a
    // weight has no other.
    const auto addWeight = [&] (const char* base, HexaGroup group, int n)
    {
        const auto id = base + juce::String (n);
        addValue (id, (double) weightDefault (group, n - 1));
        addFlag (base + juce::String ("_modactivestate") + juce::String (n), weightRefs (prototype, group).modActive[n - 1]);
        addSlot (id, 1);
    };

    // The centre weights share this loop, so numCells and numCenterStepActs have to be equal: a
    // smaller cell count would leave weights out, a larger one would index past their arrays.
    for (int j = 1; j <= HexaSnapshot::numCells; ++j)
    {
        const auto id = "hexa_pitch" + juce::String (j);
        addValue (id, 0.0);
        addFlag ("hexa_pitch_modactivestate" + juce::String (j), prototype.pitchCells[(size_t) j - 1].modActive);
        addSlot (id, 1);
        addSlot (id, 2);
        addWeight ("hexa_centerstepact", HexaGroup::centerStepAct, j);
    }

    // Likewise, stepOct relies on having as many entries as stepAct.
    for (int k = 1; k <= HexaSnapshot::numStepActs; ++k)
    {
        addWeight ("hexa_stepact", HexaGroup::stepAct, k);
        addWeight ("hexa_stepoct", HexaGroup::stepOct, k);
    }

    addValue ("hexa_trigprob", 1.0);
    addValue ("hexa_slurprob", 0.0);
    addValue ("hexa_accprob", 0.0);
    addFlag ("hexa_trigprob_modactivestate", prototype.trigger.modActive);
    addFlag ("hexa_slurprob_modactivestate", prototype.slur.modActive);
    addFlag ("hexa_accprob_modactivestate", prototype.accent.modActive);

    // The slot is the outer loop here, so slot 1 of all three probabilities comes before slot 2 of
    // the first.
    for (int m = 1; m <= HexaSnapshot::numSlots; ++m)
        for (const auto* id : { "hexa_trigprob", "hexa_slurprob", "hexa_accprob" })
            addSlot (id, m);

    // One flag for each weight group, stored beside the entry flags it is derived from.
    addFlag ("isstepactmodactive", prototype.stepActAnyModActive);
    addFlag ("iscenterstepmodactive", prototype.centerStepActAnyModActive);
    addFlag ("isstepoctmodactive", prototype.stepOctAnyModActive);

    return list;
}

bool HexaParams::setParameterIfOwned (const juce::String& id, float value, int snapshot)
{
    return bindings.storeIfOwned (id, value, snapshot);
}

void HexaParams::setParameter (const juce::String& id, float value, int snapshot)
{
    bindings.storeIfOwned (id, value, snapshot);
}

// Works the flags out again from the source and depth already in the snapshot. The weight bindings
// do this within their own stores, so for weights it matters after a change made to the fields
// directly.
void HexaParams::updateModActive (HexaGroup group, int entry, int snapshot)
{
    jassert (entry >= 0 && entry < entryCount (group));

    // A bad index is turned away rather than clamped as in getRawDepth, so that no other entry's
    // flag is touched.
    if (! juce::isPositiveAndBelow (snapshot, numSnapshots) || entry < 0 || entry >= entryCount (group))
        return;

    auto& s = snapshots[(size_t) snapshot];

    if (group == HexaGroup::pitch)
        s.pitchCells[(size_t) entry].updateModActive();
    else if (isWeightGroup (group))
        updateWeightFlags (s, group, entry);
    else
        withProbability (s, group, [] (auto& p) { p.updateModActive(); });
}

void HexaParams::resetToDefaults()
{
    for (auto& s : snapshots)
        s.resetToDefaults();
}


void HexaParams::saveSnapshots()
{
    SnapshotTrees::save (snapshots, snapshotCount, snapshotTree, defaultSnapshotTree,
                         [] (const HexaSnapshot& snapshot, juce::ValueTree& tree) { snapshot.writeToTree (tree); });
}

void HexaParams::loadSnapshots (const juce::ValueTree& tree)
{
    readSnapshots (tree, snapshots);
}

// Lends this object's property list and default tree to the snapshots given, which need not be its
// own; loadSnapshots passes its own.
void HexaParams::readSnapshots (const juce::ValueTree& tree, Snapshots& into) const
{
    // Has to come before the load, because readFromTree does nothing on a snapshot without a
    // property list.
    SnapshotTrees::adopt (into, snapshotProperties.get());
    SnapshotTrees::load (into, tree, defaultSnapshotTree,
                         [] (HexaSnapshot& snapshot, const juce::ValueTree& source) { snapshot.readFromTree (source); });
}

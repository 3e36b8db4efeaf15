#include "engine/HexaParams.h"

#include "engine/SnapshotTrees.h"

#include "common/ModSourceBuffer.h"
#include "common/ParamStores.h"

namespace
{
    using Snap = HexaSnapshot;

    constexpr std::array<float, Snap::numStepActs> stepActDefaults { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr std::array<float, Snap::numCenterStepActs> centerStepActDefaults { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr std::array<float, Snap::numStepOcts> stepOctDefaults { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

    template <typename T, size_t N>
    void storeAll (Snap::Atomics<T, N>& a, T v) noexcept
    {
        for (auto& x : a)
            x.store (v);
    }

    template <typename T, size_t N>
    void storeAll (Snap::Atomics<T, N>& a, const std::array<T, N>& v) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            a[i].store (v[i]);
    }

    template <typename T, size_t N>
    void copyAll (Snap::Atomics<T, N>& dst, const Snap::Atomics<T, N>& src) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            dst[i].store (src[i].load());
    }

    /** A weight group (one slot per entry) seen through plain pointers, whatever its length. */
    struct WeightRefs
    {
        std::atomic<float>* value;
        std::atomic<float>* depth;
        std::atomic<float>* rawDepth;
        std::atomic<int>* source;
        std::atomic<bool>* modActive;
        std::atomic<bool>& anyModActive;
        int count;
    };

    WeightRefs weightRefs (Snap& s, HexaGroup g) noexcept
    {
        if (g == HexaGroup::stepAct)
            return { s.stepAct.data(), s.stepActDepth.data(), s.stepActRawDepth.data(), s.stepActSource.data(),
                     s.stepActModActive.data(), s.stepActAnyModActive, Snap::numStepActs };

        if (g == HexaGroup::centerStepAct)
            return { s.centerStepAct.data(), s.centerStepActDepth.data(), s.centerStepActRawDepth.data(),
                     s.centerStepActSource.data(), s.centerStepActModActive.data(), s.centerStepActAnyModActive,
                     Snap::numCenterStepActs };

        jassert (g == HexaGroup::stepOct);
        return { s.stepOct.data(), s.stepOctDepth.data(), s.stepOctRawDepth.data(), s.stepOctSource.data(),
                 s.stepOctModActive.data(), s.stepOctAnyModActive, Snap::numStepOcts };
    }

    /** A probability group (two slots); the trigger probability is held in double precision. */
    template <typename T>
    struct ProbRefs
    {
        std::atomic<T>& value;
        Snap::Atomics<T, Snap::numSlots>& depth;
        Snap::Atomics<T, Snap::numSlots>& rawDepth;
        Snap::Atomics<int, Snap::numSlots>& source;
        std::atomic<bool>& modActive;
    };

    template <typename Fn>
    void withProb (Snap& s, HexaGroup g, Fn&& fn)
    {
        if (g == HexaGroup::trigProb)
            fn (ProbRefs<double> { s.trigProb, s.trigProbDepth, s.trigProbRawDepth, s.trigProbSource, s.trigProbModActive });
        else if (g == HexaGroup::slurProb)
            fn (ProbRefs<float> { s.slurProb, s.slurProbDepth, s.slurProbRawDepth, s.slurProbSource, s.slurProbModActive });
        else
            fn (ProbRefs<float> { s.accProb, s.accProbDepth, s.accProbRawDepth, s.accProbSource, s.accProbModActive });
    }

    bool isWeightGroup (HexaGroup g) noexcept
    {
        return g == HexaGroup::stepAct || g == HexaGroup::centerStepAct || g == HexaGroup::stepOct;
    }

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

        return 0;
    }

    template <typename T, size_t N>
    bool anySlotActive (const Snap::Atomics<int, N>& source, const Snap::Atomics<T, N>& depth) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            if (source[i].load() > 0 && depth[i].load() != T (0))
                return true;

        return false;
    }

    void updateFlags (Snap& s, HexaGroup g, int entry) noexcept
    {
        const auto e = (size_t) entry;

        if (g == HexaGroup::pitch)
        {
            s.pitchModActive[e].exchange (anySlotActive (s.pitchSource[e], s.pitchDepth[e]));
        }
        else if (isWeightGroup (g))
        {
            auto w = weightRefs (s, g);
            w.modActive[e].exchange (w.source[e].load() > 0 && w.depth[e].load() != 0.0f);

            bool any = false;

            for (int i = 0; i < w.count; ++i)
                any = any || w.modActive[i].load();

            w.anyModActive.exchange (any);
        }
        else
        {
            withProb (s, g, [] (auto p) { p.modActive.exchange (anySlotActive (p.source, p.depth)); });
        }
    }

    //==========================================================================
    // Saved-state keys. Mod-active keys put the number after the suffix ("hexa_pitch_modactivestate3"),
    // source and depth keys between base and suffix ("hexa_pitch3_modsrc1").
    juce::String key (const char* base, int n, const char* suffix)  { return base + juce::String (n) + suffix; }
    juce::String activeKey (const char* base, int n)                { return juce::String (base) + "_modactivestate" + juce::String (n); }
    juce::String slotKey (const char* base, const char* kind, int m) { return juce::String (base) + kind + juce::String (m); }

    // Saved states are untrusted: a number that is not finite reads as the fallback; sources and
    // depths are limited by SnapshotTrees.
    double finiteOr (double value, double fallback) noexcept { return std::isfinite (value) ? value : fallback; }

    double readDouble (const juce::ValueTree& t, const juce::String& k, double fallback) { return finiteOr ((double) t.getProperty (k, fallback), fallback); }
    bool readBool (const juce::ValueTree& t, const juce::String& k)                     { return (bool) t.getProperty (k, false); }
    using SnapshotTrees::readSource;
    using SnapshotTrees::readDepth;

    /** One one-slot weight entry: value, flag, source, depth, under "base"+n. */
    void writeWeight (juce::ValueTree& t, const char* base, int n, const Snap& s, HexaGroup g)
    {
        auto w = weightRefs (const_cast<Snap&> (s), g);
        const auto e = (size_t) n - 1;
        t.setProperty (key (base, n, ""), (double) w.value[e].load(), nullptr);
        t.setProperty (activeKey (base, n), w.modActive[e].load(), nullptr);
        t.setProperty (key (base, n, "_modsrc1"), w.source[e].load(), nullptr);
        t.setProperty (key (base, n, "_moddep1"), (double) w.rawDepth[e].load(), nullptr);
    }

    void readWeight (const juce::ValueTree& t, const char* base, int n, Snap& s, HexaGroup g,
                     float fallback, const ModDepthCurves& curves)
    {
        auto w = weightRefs (s, g);
        const auto e = (size_t) n - 1;
        w.value[e].exchange ((float) readDouble (t, key (base, n, ""), fallback));
        w.modActive[e].exchange (readBool (t, activeKey (base, n)));
        w.source[e].exchange (readSource (t, key (base, n, "_modsrc1")));
        const auto knob = readDepth (t, key (base, n, "_moddep1"));
        w.rawDepth[e].exchange (knob);
        w.depth[e].exchange (curves.depthCurve (knob));
    }

    constexpr std::array<std::pair<HexaGroup, const char*>, 3> probGroups { {
        { HexaGroup::trigProb, "hexa_trigprob" },
        { HexaGroup::slurProb, "hexa_slurprob" },
        { HexaGroup::accProb, "hexa_accprob" },
    } };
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

HexaSnapshot& HexaSnapshot::operator= (const HexaSnapshot& o) noexcept
{
    if (this == &o)
        return *this;

    copyAll (pitch, o.pitch);

    for (size_t c = 0; c < (size_t) numCells; ++c)
    {
        copyAll (pitchDepth[c], o.pitchDepth[c]);
        copyAll (pitchRawDepth[c], o.pitchRawDepth[c]);
        copyAll (pitchSource[c], o.pitchSource[c]);
    }

    copyAll (pitchModActive, o.pitchModActive);

    for (auto g : { HexaGroup::stepAct, HexaGroup::centerStepAct, HexaGroup::stepOct })
    {
        auto dst = weightRefs (*this, g);
        auto src = weightRefs (const_cast<HexaSnapshot&> (o), g);

        for (int i = 0; i < dst.count; ++i)
        {
            dst.value[i].store (src.value[i].load());
            dst.depth[i].store (src.depth[i].load());
            dst.rawDepth[i].store (src.rawDepth[i].load());
            dst.source[i].store (src.source[i].load());
            dst.modActive[i].store (src.modActive[i].load());
        }

        dst.anyModActive.store (src.anyModActive.load());
    }

    for (const auto& pg : probGroups)
    {
        withProb (*this, pg.first, [&o, &pg] (auto dst)
        {
            withProb (const_cast<HexaSnapshot&> (o), pg.first, [&dst] (auto src)
            {
                using T = typename std::decay_t<decltype (dst.value)>::value_type;
                dst.value.store ((T) src.value.load());

                for (size_t m = 0; m < (size_t) numSlots; ++m)
                {
                    dst.depth[m].store ((T) src.depth[m].load());
                    dst.rawDepth[m].store ((T) src.rawDepth[m].load());
                    dst.source[m].store (src.source[m].load());
                }

                dst.modActive.store (src.modActive.load());
            });
        });
    }

    return *this;
}

void HexaSnapshot::resetToDefaults() noexcept
{
    storeAll (pitch, 0.0f);

    for (size_t c = 0; c < (size_t) numCells; ++c)
    {
        storeAll (pitchDepth[c], 0.0f);
        storeAll (pitchRawDepth[c], 0.0f);
        storeAll (pitchSource[c], 0);
    }

    storeAll (pitchModActive, false);

    storeAll (stepAct, stepActDefaults);
    storeAll (centerStepAct, centerStepActDefaults);
    storeAll (stepOct, stepOctDefaults);

    for (auto g : { HexaGroup::stepAct, HexaGroup::centerStepAct, HexaGroup::stepOct })
    {
        auto w = weightRefs (*this, g);

        for (int i = 0; i < w.count; ++i)
        {
            w.depth[i].store (0.0f);
            w.rawDepth[i].store (0.0f);
            w.source[i].store (0);
            w.modActive[i].store (false);
        }

        w.anyModActive.store (false);
    }

    for (const auto& pg : probGroups)
    {
        withProb (*this, pg.first, [isTrig = pg.first == HexaGroup::trigProb] (auto p)
        {
            using T = typename std::decay_t<decltype (p.value)>::value_type;
            p.value.store (isTrig ? T (1) : T (0));
            storeAll (p.depth, T (0));
            storeAll (p.rawDepth, T (0));
            storeAll (p.source, 0);
            p.modActive.store (false);
        });
    }
}

double HexaSnapshot::getRawDepth (HexaGroup group, int entry, int slot) const noexcept
{
    auto& s = const_cast<HexaSnapshot&> (*this);
    jassert (entry >= 0 && entry < entryCount (group) && slot >= 0 && slot < numSlots);
    const auto e = juce::jlimit (0, entryCount (group) - 1, entry);
    const auto m = (size_t) juce::jlimit (0, numSlots - 1, slot);

    if (group == HexaGroup::pitch)
        return s.pitchRawDepth[(size_t) e][m].load();

    if (isWeightGroup (group))
        return slot == 0 ? weightRefs (s, group).rawDepth[e].load() : 0.0;

    double result = 0.0;
    withProb (s, group, [&result, m] (auto p) { result = (double) p.rawDepth[m].load(); });
    return result;
}

void HexaSnapshot::writeToTree (juce::ValueTree& t) const
{
    if (! t.isValid())
        return;

    for (int j = 1; j <= numCells; ++j)
    {
        const auto c = (size_t) j - 1;
        t.setProperty (key ("hexa_pitch", j, ""), (double) pitch[c].load(), nullptr);
        t.setProperty (activeKey ("hexa_pitch", j), pitchModActive[c].load(), nullptr);

        for (int m = 1; m <= numSlots; ++m)
        {
            t.setProperty (key ("hexa_pitch", j, "_modsrc") + juce::String (m), pitchSource[c][(size_t) m - 1].load(), nullptr);
            t.setProperty (key ("hexa_pitch", j, "_moddep") + juce::String (m), (double) pitchRawDepth[c][(size_t) m - 1].load(), nullptr);
        }

        writeWeight (t, "hexa_centerstepact", j, *this, HexaGroup::centerStepAct);
    }

    for (int k = 1; k <= numStepActs; ++k)
    {
        writeWeight (t, "hexa_stepact", k, *this, HexaGroup::stepAct);
        writeWeight (t, "hexa_stepoct", k, *this, HexaGroup::stepOct);
    }

    t.setProperty ("hexa_trigprob", trigProb.load(), nullptr);
    t.setProperty ("hexa_slurprob", (double) slurProb.load(), nullptr);
    t.setProperty ("hexa_accprob", (double) accProb.load(), nullptr);
    t.setProperty ("hexa_trigprob_modactivestate", trigProbModActive.load(), nullptr);
    t.setProperty ("hexa_slurprob_modactivestate", slurProbModActive.load(), nullptr);
    t.setProperty ("hexa_accprob_modactivestate", accProbModActive.load(), nullptr);

    for (int m = 1; m <= numSlots; ++m)
    {
        for (const auto& pg : probGroups)
        {
            const auto slot = (size_t) m - 1;
            withProb (const_cast<HexaSnapshot&> (*this), pg.first, [&t, &pg, m, slot] (auto p)
            {
                t.setProperty (slotKey (pg.second, "_modsrc", m), p.source[slot].load(), nullptr);
                t.setProperty (slotKey (pg.second, "_moddep", m), (double) p.rawDepth[slot].load(), nullptr);
            });
        }
    }

    t.setProperty ("isstepactmodactive", stepActAnyModActive.load(), nullptr);
    t.setProperty ("iscenterstepmodactive", centerStepActAnyModActive.load(), nullptr);
    t.setProperty ("isstepoctmodactive", stepOctAnyModActive.load(), nullptr);
}

void HexaSnapshot::readFromTree (const juce::ValueTree& t, const ModDepthCurves& curves)
{
    for (int j = 1; j <= numCells; ++j)
    {
        const auto c = (size_t) j - 1;
        pitch[c].exchange ((float) readDouble (t, key ("hexa_pitch", j, ""), 0.0));
        pitchModActive[c].exchange (readBool (t, activeKey ("hexa_pitch", j)));

        for (int m = 1; m <= numSlots; ++m)
        {
            const auto slot = (size_t) m - 1;
            pitchSource[c][slot].exchange (readSource (t, key ("hexa_pitch", j, "_modsrc") + juce::String (m)));
            const auto knob = readDepth (t, key ("hexa_pitch", j, "_moddep") + juce::String (m));
            pitchRawDepth[c][slot].exchange (knob);
            pitchDepth[c][slot].exchange (curves.depthCurve (knob));
        }

        readWeight (t, "hexa_centerstepact", j, *this, HexaGroup::centerStepAct, centerStepActDefaults[c], curves);
    }

    for (int k = 1; k <= numStepActs; ++k)
    {
        readWeight (t, "hexa_stepact", k, *this, HexaGroup::stepAct, stepActDefaults[(size_t) k - 1], curves);
        readWeight (t, "hexa_stepoct", k, *this, HexaGroup::stepOct, stepOctDefaults[(size_t) k - 1], curves);
    }

    trigProb.exchange (readDouble (t, "hexa_trigprob", 1.0));
    slurProb.exchange ((float) readDouble (t, "hexa_slurprob", 0.0));
    accProb.exchange ((float) readDouble (t, "hexa_accprob", 0.0));
    trigProbModActive.exchange (readBool (t, "hexa_trigprob_modactivestate"));
    slurProbModActive.exchange (readBool (t, "hexa_slurprob_modactivestate"));
    accProbModActive.exchange (readBool (t, "hexa_accprob_modactivestate"));

    for (int m = 1; m <= numSlots; ++m)
    {
        for (const auto& pg : probGroups)
        {
            const auto slot = (size_t) m - 1;
            withProb (*this, pg.first, [&t, &pg, &curves, m, slot] (auto p)
            {
                using T = typename std::decay_t<decltype (p.value)>::value_type;
                p.source[slot].exchange (readSource (t, slotKey (pg.second, "_modsrc", m)));
                const auto knob = readDepth (t, slotKey (pg.second, "_moddep", m));
                p.rawDepth[slot].exchange ((T) knob);
                p.depth[slot].exchange ((T) curves.depthCurve (knob));
            });
        }
    }

    stepActAnyModActive.exchange (readBool (t, "isstepactmodactive"));
    centerStepActAnyModActive.exchange (readBool (t, "iscenterstepmodactive"));
    stepOctAnyModActive.exchange (readBool (t, "isstepoctmodactive"));
}

//==============================================================================
HexaParams::HexaParams()
{
    for (int i = 0; i < numSnapshots; ++i)
        snapshots[(size_t) i].index = i;

    resetToDefaults();
    HexaSnapshot (0).writeToTree (defaultSnapshotTree);
}

void HexaParams::addId (const juce::String& id, IdTarget target)
{
    jassert (ids.size() < numIds);

    if (ids.size() < numIds)
    {
        targets[(size_t) ids.size()] = target;
        ids.add (id);
    }
}

void HexaParams::addWeightIds (const juce::String& base, HexaGroup group, int count)
{
    for (int n = 1; n <= count; ++n)
        addId (base + juce::String (n), { Kind::value, group, n - 1, 0 });

    for (int n = 1; n <= count; ++n)
        addId (base + juce::String (n) + "_modsrc1", { Kind::source, group, n - 1, 0 });

    for (int n = 1; n <= count; ++n)
        addId (base + juce::String (n) + "_moddep1", { Kind::depth, group, n - 1, 0 });
}

void HexaParams::addProbabilityIds (const juce::String& base, HexaGroup group)
{
    addId (base, { Kind::value, group, 0, 0 });
    addId (base + "_modsrc1", { Kind::source, group, 0, 0 });
    addId (base + "_modsrc2", { Kind::source, group, 0, 1 });
    addId (base + "_moddep1", { Kind::depth, group, 0, 0 });
    addId (base + "_moddep2", { Kind::depth, group, 0, 1 });
}

void HexaParams::buildIds()
{
    ids.clear();
    const juce::String pitchBase ("hexa_pitch");

    for (int n = 1; n <= HexaSnapshot::numCells; ++n)
        addId (pitchBase + juce::String (n), { Kind::value, HexaGroup::pitch, n - 1, 0 });

    for (auto kind : { Kind::source, Kind::depth })
        for (int n = 1; n <= HexaSnapshot::numCells; ++n)
            for (int m = 1; m <= HexaSnapshot::numSlots; ++m)
                addId (pitchBase + juce::String (n) + (kind == Kind::source ? "_modsrc" : "_moddep") + juce::String (m),
                       { kind, HexaGroup::pitch, n - 1, m - 1 });

    addWeightIds ("hexa_stepact", HexaGroup::stepAct, HexaSnapshot::numStepActs);
    addWeightIds ("hexa_centerstepact", HexaGroup::centerStepAct, HexaSnapshot::numCenterStepActs);
    addWeightIds ("hexa_stepoct", HexaGroup::stepOct, HexaSnapshot::numStepOcts);
    addProbabilityIds ("hexa_trigprob", HexaGroup::trigProb);
    addProbabilityIds ("hexa_slurprob", HexaGroup::slurProb);
    addProbabilityIds ("hexa_accprob", HexaGroup::accProb);

    jassert (ids.size() == numIds);
}

bool HexaParams::setParameterIfOwned (const juce::String& id, float value, int snapshot)
{
    const auto k = ids.indexOf (id);

    if (k < 0)
        return false;

    store (targets[(size_t) k], value, snapshot);
    return true;
}

void HexaParams::setParameter (const juce::String& id, float value, int snapshot)
{
    setParameterIfOwned (id, value, snapshot);
}

void HexaParams::store (const IdTarget& t, float value, int snapshot)
{
    if (snapshot < 0 || snapshot >= numSnapshots)
        return;

    auto& s = snapshots[(size_t) snapshot];
    const auto e = (size_t) t.entry;
    const auto m = (size_t) t.slot;

    if (t.kind == Kind::value)
    {
        if (t.group == HexaGroup::pitch)
            s.pitch[e].exchange (value);
        else if (isWeightGroup (t.group))
            weightRefs (s, t.group).value[e].exchange (value);
        else
            withProb (s, t.group, [value] (auto p) { p.value.exchange (value); });

        return;
    }

    const auto source = ParamStores::truncateToInt (value);
    const auto shaped = depthCurves->depthCurve (value);

    if (t.group == HexaGroup::pitch)
    {
        if (t.kind == Kind::source)
        {
            s.pitchSource[e][m].exchange (source);
        }
        else
        {
            s.pitchRawDepth[e][m].exchange (value);
            s.pitchDepth[e][m].exchange (shaped);
        }
    }
    else if (isWeightGroup (t.group))
    {
        auto w = weightRefs (s, t.group);

        if (t.kind == Kind::source)
        {
            w.source[e].exchange (source);
        }
        else
        {
            w.rawDepth[e].exchange (value);
            w.depth[e].exchange (shaped);
        }
    }
    else
    {
        withProb (s, t.group, [&t, m, source, value, shaped] (auto p)
        {
            if (t.kind == Kind::source)
            {
                p.source[m].exchange (source);
            }
            else
            {
                p.rawDepth[m].exchange (value);
                p.depth[m].exchange (shaped);
            }
        });
    }

    updateFlags (s, t.group, t.entry);
}

void HexaParams::updateModActive (HexaGroup group, int entry, int snapshot)
{
    jassert (entry >= 0 && entry < entryCount (group));

    if (snapshot >= 0 && snapshot < numSnapshots && entry >= 0 && entry < entryCount (group))
        updateFlags (snapshots[(size_t) snapshot], group, entry);
}

void HexaParams::resetToDefaults()
{
    for (auto& s : snapshots)
        s.resetToDefaults();
}

void HexaParams::saveSnapshots()
{
    SnapshotTrees::save (snapshots, snapshotCount, snapshotTree, defaultSnapshotTree);
}

void HexaParams::loadSnapshots (const juce::ValueTree& tree)
{
    SnapshotTrees::load (snapshots, tree, defaultSnapshotTree, [this] (auto& snapshot, const juce::ValueTree& source)
    {
        snapshot.readFromTree (source, *depthCurves);
    });
}

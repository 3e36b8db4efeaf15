/*
 * Binds the velocity effect's switch and three modulated values, and passes the drawn curve to the
 * engine. One id list drives both binding and storing, and its order has to match groupAt, which
 * turns a group number into its value. Curves take a separate path: they are checked, cleaned and
 * then published under the lock.
 */
#include "midifx/MidiFxVeloData.h"

#include <algorithm>
#include <cmath>


static constexpr const char* veloGroupIds[] = { "fx_vel_rnd", "fx_vel_rnghi", "fx_vel_rnglo" };
static constexpr int numVeloGroups = 3;

MidiFxVeloData::MidiFxVeloData() = default;

void MidiFxVeloData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Velocity) };

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_vel_onoff", ParamBinding::toggle (on));

        for (int g = 0; g < numVeloGroups; ++g)
            bindGroup (veloGroupIds[g], groupAt (g));
    });
}

ModulatableValue& MidiFxVeloData::groupAt (int group) noexcept
{
    // Unknown numbers fall through to rnd, so updateModActiveFlags checks the range first;
    // otherwise a stray group would refresh rnd.
    switch (group)
    {
        case rngHiGroup: return rngHi;
        case rngLoGroup: return rngLo;
        default: return rnd;
    }
}

void MidiFxVeloData::updateModActiveFlags (int group)
{
    if (group >= 0 && group < numVeloGroups)
        groupAt (group).updateModActive();
}

void MidiFxVeloData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (const auto* name : veloGroupIds)
    {
        writeBound (name);
        writeSlot (name, 1);
        writeSlot (name, 2);
    }
}

bool MidiFxVeloData::handOverCurve (juce::Array<float>& samples)
{
    if (samples.size() < curveSize)
        return false;

    // The size check has passed, so this can only drop extra samples and never pads the curve.
    samples.resize (curveSize);

    // Cleaning comes before the lock and the publish, so the engine receives finite samples only.
    for (auto& s : samples)
        if (! std::isfinite (s))
            s = 0.0f;

    // The caller gets the previous curve back in samples, as if the two had swapped storage.
    const juce::ScopedLock sl (lock);
    curveHandOver.publishEdited ([&samples] (Curve& curve)
                                 {
                                     for (size_t i = 0; i < curve.size(); ++i)
                                         std::swap (curve[i], samples.getReference ((int) i));
                                 });
    return true;
}

juce::Array<float> MidiFxVeloData::getCurveCopy() const
{
    const auto latest = curveHandOver.latest();
    return juce::Array<float> (latest.data(), curveSize);
}

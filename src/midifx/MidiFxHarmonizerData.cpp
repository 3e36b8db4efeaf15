/*
 * Binds the interval and ratio of six voices, with their modulation slots, to parameter ids and
 * writes them to the state tree. The constructor sets the start values, initialise builds the tree
 * and the bindings, and writeToTree depends on both of these.
 */
#include "midifx/MidiFxHarmonizerData.h"

MidiFxHarmonizerData::MidiFxHarmonizerData()
{
    for (size_t v = 0; v < (size_t) numVoices; ++v)
    {
        pshift[v].resetTo (0.0f);
        vel[v].resetTo (1.0f);
    }
}

void MidiFxHarmonizerData::initialise()
{
    using B = ParamBinding;
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Harmonizer) };

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    // Adds 61 ids: the switch, then ten for each of the six voices. Voice 3 therefore begins after
    // 1 + 2 * 10 = 21 ids.
    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_harm_onoff", B::toggle (on));

        // Each voice owns ten ids: the interval with its source 1, depth 1, source 2, depth 2, then the same for the ratio.
        for (int n = 1; n <= numVoices; ++n)
        {
            for (auto* values : { &pshift, &vel })
            {
                auto& group = (*values)[(size_t) n - 1];
                // The array's address tells which prefix to use: n = 2 gives fx_harm_pshift2 on
                // the first pass and fx_harm_vel2 on the second.
                const auto base = (values == &pshift ? "fx_harm_pshift" : "fx_harm_vel") + juce::String (n);

                bindings.add (base, B::value (group));
                // Each source is followed by its depth, whereas bindGroup adds both sources first;
                // using it here would change the model's id order.
                bindings.add (base + "_modsrc1", B::source (group, 0));
                bindings.add (base + "_moddep1", B::depth (group, 0));
                bindings.add (base + "_modsrc2", B::source (group, 1));
                bindings.add (base + "_moddep2", B::depth (group, 1));
            }
        }
    });
}

void MidiFxHarmonizerData::updateVoiceModActive (int voice, Kind kind)
{
    // Voices count from 0 here though their ids count from 1; anything outside 0..5 is ignored,
    // which keeps the array index valid.
    if (voice < 0 || voice >= numVoices)
        return;

    (kind == Kind::interval ? pshift : vel)[(size_t) voice].updateModActive();
}

void MidiFxHarmonizerData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (int n = 1; n <= numVoices; ++n)
    {
        const auto pshiftId = "fx_harm_pshift" + juce::String (n);
        const auto velId = "fx_harm_vel" + juce::String (n);

        writeBound (pshiftId);
        writeBound (velId);

        for (int slot = 1; slot <= numSlots; ++slot)
        {
            writeSlot (pshiftId, slot);
            writeSlot (velId, slot);
        }
    }
}

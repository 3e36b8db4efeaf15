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

    resetBindingsAndTree (treeType);
    bindings.add ("fx_harm_onoff", B::toggle (on));

    // Each voice owns ten ids: the interval with its source 1, depth 1, source 2, depth 2, then the same for the ratio.
    for (int n = 1; n <= numVoices; ++n)
    {
        for (auto* values : { &pshift, &vel })
        {
            auto& group = (*values)[(size_t) n - 1];
            const auto base = (values == &pshift ? "fx_harm_pshift" : "fx_harm_vel") + juce::String (n);

            bindings.add (base, B::value (group));
            bindings.add (base + "_modsrc1", B::source (group, 0));
            bindings.add (base + "_moddep1", B::depth (group, 0));
            bindings.add (base + "_modsrc2", B::source (group, 1));
            bindings.add (base + "_moddep2", B::depth (group, 1));
        }
    }
}

void MidiFxHarmonizerData::updateVoiceModActive (int voice, Kind kind)
{
    if (voice < 0 || voice >= numVoices)
        return;

    (kind == Kind::interval ? pshift : vel)[(size_t) voice].updateModActive();
}

void MidiFxHarmonizerData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (int n = 0; n < numVoices; ++n)
    {
        const auto v = (size_t) n;
        const auto pshiftId = "fx_harm_pshift" + juce::String (n + 1);
        const auto velId = "fx_harm_vel" + juce::String (n + 1);

        writeDouble (pshiftId, pshift[v].value.load());
        writeDouble (velId, vel[v].value.load());

        for (int slot = 0; slot < numSlots; ++slot)
        {
            const auto s = (size_t) slot;
            const auto m = juce::String (slot + 1);
            writeInt (pshiftId + "_modsrc" + m, pshift[v].source[s].load());
            writeDouble (pshiftId + "_moddep" + m, pshift[v].depth[s].load());
            writeInt (velId + "_modsrc" + m, vel[v].source[s].load());
            writeDouble (velId + "_moddep" + m, vel[v].depth[s].load());
        }
    }
}

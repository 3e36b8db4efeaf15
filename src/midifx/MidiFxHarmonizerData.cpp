#include "midifx/MidiFxHarmonizerData.h"

#include "common/ParamStores.h"

// Each voice owns ten ids: interval, its source 1, depth 1, source 2, depth 2, then the same for the ratio.
static constexpr int idsPerVoice = 10;
static constexpr int idsPerKind = 5;

MidiFxHarmonizerData::MidiFxHarmonizerData()
{
    for (size_t v = 0; v < (size_t) numVoices; ++v)
    {
        pshift[v].store (0.0f);
        vel[v].store (1.0f);
        pshiftModActive[v].store (false);
        velModActive[v].store (false);

        for (size_t s = 0; s < (size_t) numSlots; ++s)
        {
            pshiftDepth[v][s].store (0.0f);
            pshiftSource[v][s].store (0);
            velDepth[v][s].store (0.0f);
            velSource[v][s].store (0);
        }
    }
}

void MidiFxHarmonizerData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Harmonizer) };

    juce::StringArray ids { "fx_harm_onoff" };

    for (int n = 1; n <= numVoices; ++n)
    {
        for (auto* name : { "fx_harm_pshift", "fx_harm_vel" })
        {
            const auto base = name + juce::String (n);
            ids.addArray ({ base, base + "_modsrc1", base + "_moddep1", base + "_modsrc2", base + "_moddep2" });
        }
    }

    resetIdsAndTree (ids, treeType);
}

void MidiFxHarmonizerData::setParameter (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    if (index == 0)
    {
        ParamStores::storeSwitch (on, value);
        return;
    }

    if (index < 1 || index >= 1 + numVoices * idsPerVoice)
        return;

    const auto voice = (index - 1) / idsPerVoice;
    const auto kind = ((index - 1) % idsPerVoice) < idsPerKind ? Kind::interval : Kind::ratio;
    const auto offset = (index - 1) % idsPerKind;
    const auto v = (size_t) voice;
    const auto slot = (size_t) ((offset - 1) / 2); // offsets 1, 2 slot 0; 3, 4 slot 1

    auto& value0 = kind == Kind::interval ? pshift[v] : vel[v];
    auto& sources = kind == Kind::interval ? pshiftSource[v] : velSource[v];
    auto& depths = kind == Kind::interval ? pshiftDepth[v] : velDepth[v];

    if (offset == 0)
    {
        ParamStores::storeFloat (value0, value);
        return;
    }

    if (offset % 2 == 1)
        ParamStores::storeInt (sources[slot], value);
    else
        ParamStores::storeFloat (depths[slot], value);

    updateVoiceModActive (voice, kind);
}

void MidiFxHarmonizerData::updateVoiceModActive (int voice, Kind kind)
{
    if (voice < 0 || voice >= numVoices)
        return;

    const auto v = (size_t) voice;
    const auto& sources = kind == Kind::interval ? pshiftSource[v] : velSource[v];
    const auto& depths = kind == Kind::interval ? pshiftDepth[v] : velDepth[v];
    auto& flag = kind == Kind::interval ? pshiftModActive[v] : velModActive[v];

    flag.exchange (isModActive (sources[0].load(), depths[0].load(), sources[1].load(), depths[1].load()));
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

        writeDouble (pshiftId, pshift[v].load());
        writeDouble (velId, vel[v].load());

        for (size_t s = 0; s < (size_t) numSlots; ++s)
        {
            const auto m = juce::String ((int) s + 1);
            writeInt (pshiftId + "_modsrc" + m, pshiftSource[v][s].load());
            writeDouble (pshiftId + "_moddep" + m, pshiftDepth[v][s].load());
            writeInt (velId + "_modsrc" + m, velSource[v][s].load());
            writeDouble (velId + "_moddep" + m, velDepth[v][s].load());
        }
    }
}

#include "engine/ChainerParams.h"

#include "common/ParamStores.h"

namespace
{
    constexpr int onIndex = 0;
    constexpr int sizeIndex = 1;
    constexpr int stepIncIndex = 2;
    constexpr int firstStepIndex = 3;
    constexpr int snapMidiIndex = firstStepIndex + ChainerParams::numSteps;
}

void ChainerParams::buildIds()
{
    ids.clear();
    ids.add ("snapshot_chainer_onoff");
    ids.add ("snapshot_chainer_size");
    ids.add ("snapshot_chainer_stepinc");

    for (int n = 1; n <= numSteps; ++n)
        ids.add ("snapshot_chainer_step" + juce::String (n));

    ids.add ("snapshot_snapmidi");
}

bool ChainerParams::setParameterIfOwned (const juce::String& id, double value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    storeByIndex (index, value);
    return true;
}

void ChainerParams::setParameter (const juce::String& id, double value)
{
    setParameterIfOwned (id, value);
}

void ChainerParams::storeByIndex (int index, double value) noexcept
{
    if (index == onIndex)
        on.exchange (value > 0.5);
    else if (index == sizeIndex)
        size.exchange (ParamStores::truncateToInt (value));
    else if (index == stepIncIndex)
        stepInc.exchange (ParamStores::truncateToInt (value));
    else if (index < snapMidiIndex)
        steps[(size_t) (index - firstStepIndex)].exchange (ParamStores::truncateToInt (value));
    else if (index == snapMidiIndex)
        snapMidi.exchange (value > 0.5);
}

#pragma once

#include "core/Kovastrata2_freeAudioProcessor.h"

#include <vector>

/** The host indices of the parameters whose values live in the snapshots, in table order. */
inline std::vector<int> parametersInSnapshots (const Kovastrata2_freeAudioProcessor& processor)
{
    std::vector<int> indices;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (const auto route = processor.getParameterRoute (i); route.owner != nullptr && route.owner->getBinding (route.position).isInSnapshot())
            indices.push_back (i);

    return indices;
}

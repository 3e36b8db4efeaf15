#include "engine/ModDepthCurves.h"

#include <cmath>

ModDepthCurves::ModDepthCurves()
{
    table.initialise ([] (float x) { return curve (x); }, 0.0f, 1.0f, numPoints);
}

float ModDepthCurves::curve (float x) noexcept
{
    return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f);
}

float ModDepthCurves::depthCurve (float depth) const noexcept
{
    // NaN would index the table out of bounds; treat it like "no depth".
    if (depth == 0.0f || std::isnan (depth))
        return 0.0f;

    return depth > 0.0f ? table.processSample (depth)
                        : -table.processSample (-depth);
}

/*
 * Seeds the engine's random source and delegates two-slot modulation sums to the depth curves.
 */
#include "engine/KovaSeqEngBase.h"

KovaSeqEngBase::KovaSeqEngBase()
{
    // Draws differ between runs; repeatable tests must set a seed after construction.
    random.setSeedRandomly();
}

double KovaSeqEngBase::modulationSum (const ModSourceView& modBlock,
                                      int source1, double depth1,
                                      int source2, double depth2,
                                      int sampleIndex) const noexcept
{
    return depthCurves->modulationSum (modBlock, source1, depth1, source2, depth2, sampleIndex);
}

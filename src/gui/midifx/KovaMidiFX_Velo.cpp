#include "KovaMidiFX_Velo.h"

#include "midifx/MidiFxVeloData.h"

KovaMidiFX_Velo::KovaMidiFX_Velo (MidiFxVeloData& d) : data (d)
{
}

KovaMidiFX_Velo::~KovaMidiFX_Velo()
{
    stopTimer (0);
}

void KovaMidiFX_Velo::setCurveTable (juce::Array<float> table)
{
    curveTable = std::move (table);
    startTimer (0, 10);
}

void KovaMidiFX_Velo::sendCurveToEngine()
{
    stopTimer (0);
    // The model exchanges storage with the table it is given; hand it a copy so the panel keeps its own.
    auto handed = curveTable;
    data.handOverCurve (handed);
}

void KovaMidiFX_Velo::timerCallback (int timerID)
{
    if (timerID == 0)
        sendCurveToEngine();
}

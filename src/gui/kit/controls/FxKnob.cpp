/*
 * Stops listening to the depth values on destruction and snaps bipolar knobs near the middle.
 */
#include "gui/kit/controls/FxKnob.h"

FxKnob::~FxKnob()
{
    for (auto& value : depthValues)
        value.removeListener (this);
}

double FxKnob::snapValue (double v, DragMode)
{
    if (bipolarNames->contains (getName()) && v > (double) 0.49f && v < (double) 0.51f)
        return 0.5;

    return v;
}

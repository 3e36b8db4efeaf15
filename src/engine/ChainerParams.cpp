/*
 * Ties the chainer's ids to its atomic fields through one binding table, which both setters store
 * through. buildIds fills that table, so it has to run before an id can be set.
 */
#include "engine/ChainerParams.h"

void ChainerParams::buildIds()
{
    using B = ParamBinding;

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [&]
    {
        bindings.add ("snapshot_chainer_onoff", B::toggle (on));
        bindings.add ("snapshot_chainer_size", B::integer (size));
        bindings.add ("snapshot_chainer_stepinc", B::integer (stepInc));

        // Ids count from 1, the array from 0: step16 goes to steps[15].
        for (int n = 1; n <= numSteps; ++n)
            bindings.add ("snapshot_chainer_step" + juce::String (n), B::integer (steps[(size_t) n - 1]));

        bindings.add ("snapshot_snapmidi", B::toggle (snapMidi));
    });
}

bool ChainerParams::setParameterIfOwned (const juce::String& id, double value)
{
    return bindings.storeIfOwned (id, value);
}

void ChainerParams::setParameter (const juce::String& id, double value)
{
    bindings.storeIfOwned (id, value);
}

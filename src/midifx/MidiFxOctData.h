#pragma once

#include "midifx/MidiFxShiftData.h"

/** Settings of the octave effect: a shift of -2..2 octaves with two modulation slots.
    Written by the parameter dispatch (host or message thread); read by the octave engine on the audio thread.
*/
class MidiFxOctData : public MidiFxShiftData
{
public:
    MidiFxOctData() : MidiFxShiftData (MidiFxUnitType::Octave) {}

    void initialise() override
    {
        initialiseShift();

        static ParamBindings::SharedTables<1> tables;
        bindings.buildShared (tables, 0, *this, [this] { bindShift(); });
    }
};

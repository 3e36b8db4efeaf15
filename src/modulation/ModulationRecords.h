#pragma once

#include <array>

#include "common/EventRecords.h"
#include "modulation/LfoParams.h"
#include "modulation/MacroParams.h"
#include "modulation/ModUnitParams.h"
#include "modulation/MpeEnvParams.h"
#include "modulation/ProbLfoParams.h"
#include "modulation/SahParams.h"
#include "modulation/StepLfoParams.h"

/** The processor-owned records the modulation engines read and publish into, one of each
    modulator kind per unit, handed to the modulation handler as one group. */
struct ModulationRecords
{
    static constexpr int numUnits = ModUnitParams::numUnits;

    ModUnitParams& units;
    std::array<LfoParams, numUnits>& lfo;
    std::array<ProbLfoParams, numUnits>& probLfo;
    std::array<StepLfoParams, numUnits>& stepLfo;
    std::array<MpeEnvParams, numUnits>& envelope;
    std::array<SahParams, numUnits>& sampleAndHold;
    MacroParams& macros;
    ModDisplayValues& display;

    /** [message thread] Copies what the engines published through atomics into the records'
        Values (LFO phase, probability-LFO level, step-LFO current step, envelope position). */
    void publishDisplays() const
    {
        for (int i = 0; i < numUnits; ++i)
        {
            lfo[(size_t) i].publishDisplay();
            probLfo[(size_t) i].publishDisplay();
            stepLfo[(size_t) i].publishDisplay();
            envelope[(size_t) i].publishDisplay();
        }
    }
};

/*
 * Holds the defaults, id bindings and display copy of one step LFO. Five ids serve the whole unit
 * and five rows of 16 serve the steps, 85 in all. Values are stored as they come in except the
 * second rate row, which is turned into a multiplier on the way.
 */
#include "modulation/StepLfoParams.h"

StepLfoParams::StepLfoParams()
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto s = (size_t) i;
        stepWave[s].store (0);
        stepValue[s].store (0.0f);
        stepRate[s].store (0);
        // This field holds the finished multiplier, so neutral is 1, not the control's middle
        // value 0.5.
        stepRateFactor[s].store (1.0f);
        stepOn[s].store (1.0f);
        publishedRates[s].store (0.0f);
    }
}

void StepLfoParams::buildIds (int newUnitIndex)
{
    using B = ParamBinding;
    unitIndex = newUnitIndex;
    const auto base = "mod" + juce::String (unitIndex + 1);

    static ParamBindings::SharedTables<4> tables;

    bindings.buildShared (tables, unitIndex, *this, [&]
    {
        bindings.add (base + "_slfo_spd", B::integer (speed).raising (speedChanged));
        bindings.add (base + "_slfo_start", B::integer (startStep));
        bindings.add (base + "_slfo_size", B::integer (size));
        bindings.add (base + "_slfo_stepratemode", B::integer (stepRateMode));
        bindings.add (base + "_slfo_swg", B::real (swing));

        // Adds one row at a time, all 16 steps of a setting before the next setting; step 1 in the
        // id is index 0 for bind.
        const auto addSteps = [this, &base] (const char* suffix, auto&& bind)
        {
            for (int step = 1; step <= numSteps; ++step)
                bindings.add (base + suffix + juce::String (step), bind ((size_t) step - 1));
        };

        const auto rateFactor = [] (const void*, double value) noexcept { return (double) rateFactorFromValue ((float) value); };

        addSteps ("_slfo_w", [this] (size_t s) { return B::integer (stepWave[s]); });
        addSteps ("_slfo_vl", [this] (size_t s) { return B::real (stepValue[s]); });
        addSteps ("_slfo_m1_r", [this] (size_t s) { return B::integer (stepRate[s]).raising (stepRatesChanged); });
        // A stored 0.75 therefore lands in the field as 10.5, and readers must not convert it
        // again.
        addSteps ("_slfo_m2_r", [this, rateFactor] (size_t s) { return B::real (stepRateFactor[s], rateFactor); });
        addSteps ("_slfo_on", [this] (size_t s) { return B::real (stepOn[s]); });
    });
}

bool StepLfoParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void StepLfoParams::setParameter (const juce::String& id, float value)
{
    bindings.storeIfOwned (id, value);
}

float StepLfoParams::rateFactorFromValue (float value) noexcept
{
    // Upper half: 0.75 gives 0.25 * 2 * 19 + 1 = 10.5.
    if (value > 0.5f)
        return ((value - 0.5f) * 2.0f) * 19.0f + 1.0f;

    // Lower half: 0.25 gives 0.5 * 0.9 + 0.1 = 0.55.
    if (value < 0.5f)
        return value * 2.0f * 0.9f + 0.1f;

    // Reached by exactly 0.5, and by NaN, which fails both comparisons.
    return 1.0f;
}

void StepLfoParams::publishDisplay()
{
    const auto step = currentStep.load();

    // An unset Value converts to 0, so without the void test a first step of 0 would never be
    // written.
    if (currentStepValue.getValue().isVoid() || (int) currentStepValue.getValue() != step)
        currentStepValue = step;
}

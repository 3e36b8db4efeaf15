/*
 * On each tick, computes every assigned slot's value from its base setting, modulation and range,
 * and sends those that differ from the last one sent. The ticker decides whether the block does
 * anything and at which sample all its messages go out, while lastValue carries the comparison
 * from one tick to the next.
 */
#include "midifx/KovaMidiFX_CCEngine.h"

#include "midifx/FxMath.h"

void KovaMidiFX_CCEngine::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    ticker.prepare (newSetup.sampleRate);
}

void KovaMidiFX_CCEngine::reset()
{
    ticker.reset();
    lastValue.fill (0.0f);
}

void KovaMidiFX_CCEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    const auto p = ticker.advance (context.numSamples, context.blockNumber);

    if (p < 0)
        return;

    const auto sample = modulationIndex (result.noteEvents, context.numSamples);

    for (size_t k = 0; k < model.slots.size(); ++k)
    {
        const auto& slot = model.slots[k];
        const auto target = slot.target.load();

        // Targets are stored one above the controller number, so 0 means unassigned and 1 sends
        // controller 0.
        if (target <= 0)
            continue;

        auto a = slot.val.value.load();

        if (slot.val.modActive.load())
            a = FxMath::limitOrLow (0.0f, 1.0f, a + modulationAmount (context.modBlock,
                                                                      slot.val.source[0].load(), slot.val.depth[0].load(),
                                                                      slot.val.source[1].load(), slot.val.depth[1].load(),
                                                                      sample));

        const auto min = slot.min.load();
        // Scales into the range above min: min 0.2, a 0.5 and max 1 give 0.8 x 0.5 + 0.2 = 0.6,
        // sent as 76.
        const auto v = FxMath::finiteOrZero ((1.0f - min) * a * slot.max.load() + min);

        // Changes count on the unquantised value (a NaN setting reads as 0, so it is not resent).
        if (v != lastValue[k])
        {
            lastValue[k] = v;
            ControllerMessages::addControlChange (result.midiOut, context.channel, target - 1, v, p);
        }
    }
}

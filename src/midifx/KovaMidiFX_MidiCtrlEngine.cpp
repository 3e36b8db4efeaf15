#include "midifx/KovaMidiFX_MidiCtrlEngine.h"

#include "midifx/FxMath.h"

namespace
{
/** (1 - min) x amount x max + min: min is sent at amount 0. */
float scaled (float amount, float min, float max) noexcept
{
    return (1.0f - min) * amount * max + min;
}

/** Sends when value differs from last (the unquantised value), remembering it. */
template <typename Send>
void sendOnChange (float value, float& last, Send&& send)
{
    // A NaN setting reads as 0, so it is not sent again on every tick.
    value = FxMath::finiteOrZero (value);

    if (value != last)
    {
        last = value;
        send (value);
    }
}
} // namespace

void KovaMidiFX_MidiCtrlEngine::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    ticker.prepare (newSetup.sampleRate);
}

void KovaMidiFX_MidiCtrlEngine::reset()
{
    ticker.reset();
    lastMw = lastAt = lastPb = 0.0f;
}

float KovaMidiFX_MidiCtrlEngine::amountOf (const ModulatableValue& v, ModSourceView modBlock, int sample, float scale, float lo) const noexcept
{
    const auto value = v.value.load();

    if (! v.modActive.load())
        return value;

    const auto m = modulationAmount (modBlock, v.source[0].load(), v.depth[0].load(), v.source[1].load(), v.depth[1].load(), sample);
    return FxMath::limitOrLow (lo, 1.0f, value + scale * m);
}

void KovaMidiFX_MidiCtrlEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    const auto p = ticker.advance (context.numSamples, context.blockNumber);

    if (p < 0)
        return;

    const auto sample = modulationIndex (result.noteEvents, context.numSamples);
    auto& out = result.midiOut;
    const auto channel = context.channel;

    const auto mw = scaled (amountOf (model.mw, context.modBlock, sample, 1.0f, 0.0f), model.mwMin.load(), model.mwMax.load());
    sendOnChange (mw, lastMw, [&] (float v) { ControllerMessages::addControlChange (out, channel, 1, v, p); });

    const auto at = scaled (amountOf (model.at, context.modBlock, sample, 1.0f, 0.0f), model.atMin.load(), model.atMax.load());
    sendOnChange (at, lastAt, [&] (float v) { ControllerMessages::addChannelPressure (out, channel, v, p); });

    // The bend spans -1..1, so its modulation counts double.
    const auto pb = amountOf (model.pb, context.modBlock, sample, 2.0f, -1.0f) * model.pbMax.load();
    sendOnChange (pb, lastPb, [&] (float v) { ControllerMessages::addPitchBend (out, channel, v, p); });
}

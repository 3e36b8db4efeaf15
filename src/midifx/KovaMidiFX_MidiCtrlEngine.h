#pragma once

#include "midifx/ControllerTicker.h"
#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxMidiCtrlData.h"

/** The MIDI controller effect: sends the mod wheel (controller 1), channel pressure and pitch bend,
    at most once every 11 ms and only when a value changed. Leaves the notes alone.
    Audio thread; reads its model's atomics without locking.
*/
class KovaMidiFX_MidiCtrlEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_MidiCtrlEngine (MidiFxMidiCtrlData& data) noexcept : model (data) {}

    void prepare (const juce::dsp::ProcessSpec& newSetup) override;

    /** The next block ticks, and every value is sent again once it is not 0. */
    void reset() override;

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    int getInterval() const noexcept { return ticker.getInterval(); }

private:
    /** amount, or amount plus the group's modulation limited to lo..hi when modulated (x scale). */
    float amountOf (const ModulatableValue& v, ModSourceView modBlock, int sample, float scale, float lo) const noexcept;

    MidiFxMidiCtrlData& model;
    ControllerTicker ticker;
    float lastMw = 0.0f, lastAt = 0.0f, lastPb = 0.0f;
};

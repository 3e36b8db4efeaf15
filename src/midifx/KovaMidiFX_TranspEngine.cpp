/*
 * Shifts each played note by whole semitones taken from the amount or from a transpose key that
 * applies to it. The modulation is read once and shared, but the shift is worked out per note,
 * since a key may change the amount within the block.
 */
#include "midifx/KovaMidiFX_TranspEngine.h"

float KovaMidiFX_TranspEngine::keyedAmount (float amount, MidiMapEventView mapEvents, int baseNote, int sampleOffset) noexcept
{
    static constexpr int numKeys = 25; // base .. base + 24; base + 12 is "no transposition"

    // Later matches overwrite earlier ones, so the last in list order wins. With baseNote 36, key
    // 43 gives 43 - 36 - 12 = -5.
    for (const auto& e : mapEvents)
        if (e.type == MidiMapEvent::transposeKey && e.sampleOffset <= sampleOffset
            && e.note >= baseNote && e.note < baseNote + numKeys)
            amount = (float) (e.note - baseNote - maxShift);

    return amount;
}

void KovaMidiFX_TranspEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    const auto amount = model.amount.load();
    const auto keysOn = model.midiCtrl.load();
    const auto baseNote = model.baseNote.load();
    const auto modActive = model.modActive.load();

    // One modulation read per pass; 24.5 spreads +-1 over a little more than +-12 semitones.
    const auto modulation = modActive ? modulationAmount (context.modBlock,
                                                          model.modSource1.load(), model.modDepth1.load(),
                                                          model.modSource2.load(), model.modDepth2.load(),
                                                          modulationIndex (result.noteEvents, context.numSamples))
                                      : 0.0f;

    forEachPlayedNote (result, [&] (int& note, int sampleOffset)
    {
        const auto a = keysOn ? keyedAmount (amount, context.mapEvents, baseNote, sampleOffset) : amount;
        // The modulated path floors and the plain one truncates: -0.5 with zero modulation gives
        // -1 in the first and 0 in the second.
        const auto shift = modActive ? modulatedSteps (a, modulation, 24.5f, maxShift) : wholeSteps (a, maxShift);
        note = shiftNote (note, shift);
    });
}

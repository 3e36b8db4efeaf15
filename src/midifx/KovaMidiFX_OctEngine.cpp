/*
 * Shifts the block's notes by one offset in semitones, worked out once per pass. The modulated
 * path moves in whole octaves, the plain one in single semitones.
 */
#include "midifx/KovaMidiFX_OctEngine.h"

void KovaMidiFX_OctEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    const auto amount = model.amount.load();
    int semitones = 0;

    if (model.modActive.load())
    {
        // 4.5 spreads +-1 over a little more than +-2 octaves.
        const auto modulation = modulationAmount (context.modBlock,
                                                  model.modSource1.load(), model.modDepth1.load(),
                                                  model.modSource2.load(), model.modDepth2.load(),
                                                  modulationIndex (result.noteEvents, context.numSamples));
        semitones = 12 * modulatedSteps (amount, modulation, 4.5f, maxOctaves);
    }
    else
    {
        // Truncates in semitones, so an amount of 0.5 gives 6 here, while the branch above with
        // zero modulation floors it to 0 octaves.
        semitones = wholeSteps (amount * 12.0f, maxOctaves * 12);
    }

    if (semitones == 0)
        return;

    forEachPlayedNote (result, [semitones] (int& note, int)
    {
        note = shiftNote (note, semitones);
    });
}

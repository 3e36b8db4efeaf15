/*
 * Puts the parameters back to their defaults and fills the Hexa pitches, writing both through
 * setParameterByIndex. The host indices it needs are looked up by id once, at construction, so the
 * loops compare and write plain numbers. Changes reported by index are passed on under the
 * parameter's id.
 */
#include "core/KovaParamBase.h"

KovaParamBase::HostIndices::HostIndices (const ParameterTable& table)
    : seqMode (table.indexOf ("seq_mode")),
      seqMidiChannel (table.indexOf ("seq_midich")),
      snapshot (table.indexOf ("snapshot_snap")),
      fxTranspose (table.indexOf ("fx_tp")),
      recordLength (table.indexOf ("record_leng")),
      firstEffect (table.indexOf ("fx_oct_onoff")),
      lastEffect (table.indexOf ("fx_scale_rootshft"))
{
    for (int c = 0; c < numHexaCells; ++c)
    {
        const auto id = "hexa_pitch" + juce::String (c + 1);
        const auto cell = (size_t) c;
        hexaPitch[cell] = table.indexOf (id);

        for (int slot = 1; slot <= 2; ++slot)
        {
            // Sources fill places 0 and 1, depths 2 and 3: slot 2 puts its source at 2 - 1 = 1 and
            // its depth at 2 + 1 = 3.
            hexaPitchCompanions[cell][(size_t) slot - 1] = table.indexOf (id + "_modsrc" + juce::String (slot));
            hexaPitchCompanions[cell][(size_t) slot + 1] = table.indexOf (id + "_moddep" + juce::String (slot));
        }
    }

    // The effect range must run forwards, since loadInitPreset tests indices against both ends.
    jassert (seqMode >= 0 && seqMidiChannel >= 0 && snapshot >= 0 && fxTranspose >= 0 && recordLength >= 0
             && firstEffect >= 0 && lastEffect > firstEffect);
}

KovaParamBase::KovaParamBase (juce::AudioProcessor& processor)
    : KovaValueTreeHandler (processor)
{
    pitchRandom.setSeedRandomly();
}

KovaParamBase::~KovaParamBase()
{
    for (int id = 0; id < 16; ++id)
        stopTimer (id);
}

void KovaParamBase::parameterChangedAt (int index, float value, int)
{
    parameterChanged (getIdList()[index], value);
}

bool KovaParamBase::isEffectLockOn() const
{
    // A missing property reads as 0, and so does text that does not start with a number: both mean
    // unlocked.
    const auto lock = const_cast<KovaParamBase*> (this)->getMidiFxTree().getProperty ("midifx_lock", 0);
    return lock.toString().getIntValue() > 0;
}

void KovaParamBase::loadInitPreset()
{
    const juce::ScopedLock sl (handlerLock);
    // Read once, so that one answer holds for the whole reset.
    const auto effectLock = isEffectLockOn();

    // The snapshots go back to their defaults first, so that the parameters pushed below are
    // the defaults rather than the old snapshot's values.
    resetSnapshotData();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        if (i == hostIndices.seqMidiChannel)
            continue;

        // Both ends are included, so this relies on the table keeping the effect parameters next
        // to each other.
        if (effectLock && i >= hostIndices.firstEffect && i <= hostIndices.lastEffect)
            continue;

        setParameterByIndex (i, getParameterTable().getDefault (i));
    }

    // Called last, when all the defaults are in place, and still under handlerLock.
    stateLoaded();
}

void KovaParamBase::randomizeHexaPitchParameters (int mode)
{
    for (size_t cell = 0; cell < (size_t) numHexaCells; ++cell)
    {
        // The upper bound is excluded, so 12 gives 0 to 11.
        const auto pitch = mode == 0 ? pitchRandom.nextInt (12) : 0;
        setParameterByIndex (hostIndices.hexaPitch[cell], (float) pitch);

        // Both sources and both depths of the cell.
        if (mode == 1)
            for (const auto companion : hostIndices.hexaPitchCompanions[cell])
                setParameterByIndex (companion, 0.0f);
    }
}

void KovaParamBase::randomizeSequencerPitches (int sequencerMode, int mode)
{
    if (sequencerMode == 4)
        randomizeHexaPitchParameters (mode);
}

#include "core/KovaParamBase.h"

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

bool KovaParamBase::isEffectLockOn() const
{
    const auto lock = const_cast<KovaParamBase*> (this)->getMidiFxTree().getProperty ("midifx_lock", 0);
    return lock.toString().getIntValue() > 0;
}

void KovaParamBase::loadInitPreset()
{
    const juce::ScopedLock sl (handlerLock);
    const auto effectLock = isEffectLockOn();

    // The snapshots go back to their defaults first, so that the parameters pushed below are
    // the defaults rather than the old snapshot's values.
    resetSnapshotData();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        if (i == seqMidiChannelIndex)
            continue;

        if (effectLock && i >= firstEffectIndex && i <= lastEffectIndex)
            continue;

        setParameterByIndex (i, getParameterTable().getDefault (i));
    }
}

void KovaParamBase::randomizeHexaPitchParameters (int mode)
{
    for (int cell = 0; cell < numHexaCells; ++cell)
    {
        const auto pitch = mode == 0 ? pitchRandom.nextInt (12) : 0;
        setParameterByIndex (firstHexaPitchIndex + cell, (float) pitch);

        if (mode == 1)
            for (int k = 0; k < 4; ++k)
                setParameterByIndex (firstHexaPitchCompanionIndex + 4 * cell + k, 0.0f);
    }
}

void KovaParamBase::randomizeSequencerPitches (int sequencerMode, int mode)
{
    if (sequencerMode == 4)
        randomizeHexaPitchParameters (mode);
}

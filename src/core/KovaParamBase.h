#pragma once

#include "core/KovaValueTreeHandler.h"

/** The processor's parameter store: the value-tree handler plus the processor's multi-timer,
    parameter listener and tree listener, the state tag and the pitch-fill generator.
    [message thread, except parameterChanged, which runs on whichever thread set the value] */
class KovaParamBase : public KovaValueTreeHandler,
                      public juce::MultiTimer,
                      public juce::AudioProcessorValueTreeState::Listener,
                      public juce::ValueTree::Listener
{
public:
    explicit KovaParamBase (juce::AudioProcessor& processor);
    ~KovaParamBase() override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override { return valueTreeState; }

    /** Returns the sequencer-control and Hexa snapshots to their defaults. */
    virtual void resetSnapshotData() {}

    /** Called once a state has been loaded whole: the initialise command's defaults, or a
        restore. */
    virtual void stateLoaded() {}

    void timerCallback (int) override {}

    /** Every parameter to its default, except "seq_midich" and, while the effect lock is on,
        the effect parameters. */
    void loadInitPreset();

    /** mode 0: random pitches 0..11 keeping their modulation; mode 1: pitches 0 and their
        modulation cleared; any other mode: pitches 0, modulation kept. */
    void randomizeHexaPitchParameters (int mode);

    /** Runs the Hexa pitch fill for sequencer mode 4; other modes have no fill. */
    void randomizeSequencerPitches (int sequencerMode, int mode);

    /** Type of the value-tree state's tree and root tag of the state document. */
    const juce::String stateTag { "KOVASTRATA2FREE" };

    static constexpr int numHexaCells = 7;

    /** Host indices that the store and the processor set or test by number, each looked up once by
        its id in the parameter table. */
    struct HostIndices
    {
        explicit HostIndices (const ParameterTable& table);

        int seqMode, seqMidiChannel, snapshot, fxTranspose, recordLength;

        /** The octave, transpose and scale effects' parameters: "fx_oct_onoff" to "fx_scale_rootshft". */
        int firstEffect, lastEffect;

        /** "hexa_pitch" + (c + 1), and its sources 1 and 2 and depths 1 and 2. */
        std::array<int, numHexaCells> hexaPitch;
        std::array<std::array<int, 4>, numHexaCells> hexaPitchCompanions;
    };

    const HostIndices hostIndices { getParameterTable() };

protected:
    /** Hands the change to parameterChanged with the parameter's id; the processor dispatches by
        index instead. */
    void parameterChangedAt (int index, float value, int snapshot) override;

    /** True when the midifx tree's "midifx_lock" reads as an integer above 0. */
    bool isEffectLockOn() const;

    juce::Random pitchRandom;
};

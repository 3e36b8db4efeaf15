#pragma once

#include "engine/sequencers/EuclidParams.h"
#include "engine/sequencers/KovaFurtherSeqEngine.h"

/** The Euclid sequencer: four tracks of Euclidean rhythms on one shared counter. Each track
    spreads its pulses over its steps, rotates the result and sounds a note whenever its rotated
    pattern has a pulse at the counter; tracks 2..4 can follow track 1's note. A fired step appends
    one note per sounding track (none to four); a call without a boundary appends one rest.
    The patterns, rotated as played, are published to EuclidParams for the Euclid panel.

    Constructed on the message thread (where every list it publishes is sized); prepare, reset,
    setModulationBlock and step run on the audio thread and neither allocate nor lock (the publish
    only tries the panel's lock and retries on a later step).
*/
class KovaQuilt2_EuclidEngine : public KovaFurtherSeqEngine
{
public:
    static constexpr int numTracks = EuclidParams::numTracks;
    static constexpr int maxLength = 16;
    using Pattern = std::array<int, maxLength>;

    explicit KovaQuilt2_EuclidEngine (EuclidParams& state);

    /** The counter back to 0; patterns, rotations and the reference note stay. */
    void reset() override { counter = 0; }

    void step (const SeqStepContext& context, SeqStepResult& result) override;

    /** k pulses spread over n steps (1 <= k <= n <= 16, brought into range), starting on a pulse:
        1 for a pulse, 0 for a rest. Returns n. */
    static int buildPattern (int n, int k, Pattern& out) noexcept;

private:
    struct TrackPattern
    {
        Pattern entries {};
        int length = maxLength;
        int lastRotation = 0;
    };

    const EuclidSnapshot& snapshotOf (const SeqStepContext& context) const noexcept;

    /** Rebuilds the track's pattern when asked to or while a pattern value is modulated; returns
        the rotation in steps. */
    int updatePattern (int track, const EuclidTrack& t, int sample) noexcept;

    /** The track's note at this step, or nothing when it does not sound. */
    void playTrack (int track, const EuclidTrack& t, int rotation, const SeqStepContext& context,
                    double globalVelocity, double globalGate, SeqStepResult& result) noexcept;

    void publishPatterns() noexcept;

    EuclidParams& params;
    int counter = -1;
    bool publishFlag = true;
    int referenceNote = 0;
    std::array<TrackPattern, numTracks> patterns;
    EuclidParams::PatternList prepared;   // sized once; swapped with the published list

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_EuclidEngine)
};

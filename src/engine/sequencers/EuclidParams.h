#pragma once

#include <vector>

#include "common/ModDepthCurves.h"
#include "engine/sequencers/SeqStateParams.h"

/** The eight modulatable values of a Euclid track, in record and id order. */
enum class EuclidGroup : int
{
    steps,    /**< step count minus one, 0..15 */
    pulse,    /**< pulse count minus one, 0..15 */
    rot,      /**< rotation in steps, 0..15 */
    pitch,    /**< MIDI note 0..127 */
    velo,     /**< 0..1 */
    gate,     /**< fraction of the step, 0..1 */
    acc,      /**< 0..1 */
    pshift    /**< interval of the pitch-relative mode, semitones */
};

/** One track of a Euclid snapshot, built with track 1's defaults.
    Written by the parameter dispatch on any thread (atomic exchanges); read by the Euclid engine on the
    audio thread with plain loads. */
struct EuclidTrack
{
    static constexpr int numGroups = 8;

    EuclidTrack() noexcept;

    ModulatableValue& operator[] (EuclidGroup g) noexcept { return groups[(size_t) g]; }
    const ModulatableValue& operator[] (EuclidGroup g) const noexcept { return groups[(size_t) g]; }

    /** The id suffix of group g ("_steps" ...). */
    static const char* getGroupSuffix (int g) noexcept;

    std::atomic<bool> on { true };
    std::atomic<float> pmodrng { 0.0f };   /**< a full modulation moves the pitch by pmodrng + 1 octaves */
    std::atomic<bool> prelmode { false };  /**< tracks 2..4 follow track 1's note */
    std::array<ModulatableValue, numGroups> groups;
};

/** The four tracks of one snapshot, track 1 first. */
struct EuclidSnapshot
{
    static constexpr int numTracks = 4;

    int index = 0;
    std::array<EuclidTrack, numTracks> tracks;
};

/** The Euclid sequencer's parameter state: twelve snapshots, the per-track rebuild flags, the ids that
    write them, and the rotated patterns the engine publishes for the Euclid panel.
    Nothing saves or restores these snapshots. */
class EuclidParams : public SeqStateParams<EuclidSnapshot>
{
public:
    using PatternList = std::vector<std::vector<int>>;

    static constexpr int numTracks = EuclidSnapshot::numTracks;
    static constexpr int idsPerTrack = 44;
    static constexpr int numIds = numTracks * idsPerTrack;   // 176

    EuclidParams();

    /** Binds the ids; called once by the processor's constructor (message thread). */
    void buildIds();

    /** Per-track steps, pulse, rotation and pitch into every snapshot, every depth and source to 0. */
    void resetToDefaults() noexcept;

    /** [audio thread] When the lock is free, swaps a freshly built list with the published one, marks it
        changed and returns true (fresh then holds the previous list, with the same storage as ever);
        when the panel holds the lock, changes nothing and returns false, so the engine tries again later.
        Neither allocates nor waits. */
    bool tryPublishPatterns (PatternList& fresh) noexcept;

    /** [message thread] When the patterns changed, copies the published list into dest, clears the mark and
        returns true; otherwise leaves dest alone and returns false. The published list keeps its storage,
        so the engine's swaps never meet a list it would have to grow. */
    bool takePublishedPatterns (PatternList& dest);

    /** Four lists of up to sixteen entries: the size of every list the engine and the state swap. */
    static PatternList makePatternStorage();

    /** The default value of group g on track t (0-based). */
    static float getTrackDefault (int track, EuclidGroup g) noexcept;

    std::atomic<bool> patternsChanged { false };
    /** Set by a steps or pulse change (in any snapshot), cleared by the engine when it rebuilds the track. */
    std::array<std::atomic<bool>, numTracks> rebuild;

private:
    /** Adds every id to a table of this state's own. */
    void bindAll();

    ModDepthCurvesRef depthCurves;      // held for the state's life, as every holder of the shared curves
    PatternList publishedPatterns = makePatternStorage();   // guarded by patternLock
    juce::CriticalSection patternLock;

    JUCE_DECLARE_NON_COPYABLE (EuclidParams)
};

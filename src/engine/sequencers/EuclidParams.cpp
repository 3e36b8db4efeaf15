/*
 * Builds the Euclid state: per-track defaults, the id bindings, and the hand-over of patterns from
 * the engine to the panel. Steps and pulse ids also raise their track's rebuild flag, which asks
 * the engine for a new pattern. Finished patterns come back through tryPublishPatterns and are
 * collected by takePublishedPatterns, with patternLock guarding the list and patternsChanged
 * telling the panel that there is something to fetch.
 */
#include "engine/sequencers/EuclidParams.h"

namespace
{
// Track 1's values, which every track starts from.
constexpr float groupDefaults[EuclidTrack::numGroups] = { 15.0f, 3.0f, 0.0f, 60.0f, 0.63f, 0.5f, 0.0f, 0.0f };

// Per-track steps, pulse, rot, pitch.
constexpr float trackDefaults[EuclidSnapshot::numTracks][4] = {
    { 15.0f, 3.0f, 0.0f, 60.0f },
    { 7.0f, 1.0f, 2.0f, 64.0f },
    { 11.0f, 2.0f, 6.0f, 67.0f },
    { 7.0f, 5.0f, 0.0f, 71.0f },
};

// The order has to match entries 1 to 4 of groupBindings in bindAll, which pairs suffix and
// binding by index.
constexpr const char* slotSuffixes[] = { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };

juce::String trackPrefix (int track)
{
    return "euclid_trk" + juce::String (track + 1);
}
} // namespace

EuclidTrack::EuclidTrack() noexcept
{
    for (int g = 0; g < numGroups; ++g)
        groups[(size_t) g].resetTo (groupDefaults[g]);
}

const char* EuclidTrack::getGroupSuffix (int g) noexcept
{
    static constexpr const char* suffixes[numGroups] = { "_steps", "_pulse", "_rot", "_pitch", "_velo", "_gate", "_acc", "_pshift" };
    return suffixes[juce::jlimit (0, numGroups - 1, g)];
}

//==============================================================================
float EuclidParams::getTrackDefault (int track, EuclidGroup g) noexcept
{
    const int t = juce::jlimit (0, numTracks - 1, track);
    // Only steps, pulse, rot and pitch have a column per track: pitch on track index 2 gives 67,
    // while velo gives 0.63 on every track.
    return (int) g <= (int) EuclidGroup::pitch ? trackDefaults[t][(int) g] : groupDefaults[(int) g];
}

namespace
{
    /** The defaults of every EuclidParams, filled once per process. */
    const juce::ValueTree& defaultTreeOfEuclid()
    {
        return SeqStateStore::sharedDefaults ([] (juce::ValueTree& tree)
        {
            for (int t = 0; t < EuclidParams::numTracks; ++t)
            {
                const auto prefix = trackPrefix (t);
                tree.setProperty (prefix + "_onoff", 1.0, nullptr);
                tree.setProperty (prefix + "_pmodrng", 0.0, nullptr);
                tree.setProperty (prefix + "_prelmode", 0.0, nullptr);

                for (int g = 0; g < EuclidTrack::numGroups; ++g)
                {
                    const auto group = prefix + EuclidTrack::getGroupSuffix (g);
                    tree.setProperty (group, (double) EuclidParams::getTrackDefault (t, (EuclidGroup) g), nullptr);

                    for (const auto* slot : slotSuffixes)
                        tree.setProperty (group + slot, 0.0, nullptr);
                }
            }
        });
    }
}

EuclidParams::EuclidParams()
    : SeqStateParams ("Euclid_Snapshot", defaultTreeOfEuclid())
{
    // All flags start raised, so each track's pattern counts as outdated until the engine has
    // built it once.
    for (auto& r : rebuild)
        r.store (true);

    // Needed because each EuclidTrack constructs itself with track 1's values; this gives tracks 2
    // to 4 their own.
    resetToDefaults();
}

void EuclidParams::buildIds()
{
    static ParamBindings::SharedTables<1> tables;
    bindings.buildShared (tables, 0, *this, [this] { bindAll(); });
    // Each track has 3 switches and ranges, 8 groups x 5 ids and "_prob": 44 ids, times 4 tracks =
    // 176.
    jassert (bindings.size() == numIds);
}

void EuclidParams::bindAll()
{
    using B = ParamBinding;
    auto& s = prototype();

    // "_prelmode" is on for any value other than 0.
    const auto storeNonZero = [] (void* field, double value, const ParamBinding&) noexcept
    {
        // The comparison is made in float, so a double too small for float counts as 0 and
        // switches off.
        static_cast<std::atomic<bool>*> (field)->exchange ((float) value != 0.0f);
    };

    const auto loadSwitch = [] (const void* field, const ParamBinding&) noexcept
    {
        return static_cast<const std::atomic<bool>*> (field)->load() ? 1.0 : 0.0;
    };

    for (int t = 0; t < numTracks; ++t)
    {
        const auto prefix = trackPrefix (t);
        auto& track = s.tracks[(size_t) t];

        bindings.add (prefix + "_onoff", B::toggle (track.on).inSnapshot (&s));
        bindings.add (prefix + "_pmodrng", B::real (track.pmodrng).inSnapshot (&s));
        bindings.add (prefix + "_prelmode", B::custom (&track.prelmode, storeNonZero, loadSwitch, B::Kind::toggle).inSnapshot (&s));

        for (int g = 0; g < EuclidTrack::numGroups; ++g)
        {
            auto& group = track.groups[(size_t) g];
            const auto id = prefix + EuclidTrack::getGroupSuffix (g);
            const ParamBinding groupBindings[] { B::value (group), B::source (group, 0), B::source (group, 1),
                                                 B::depth (group, 0), B::depth (group, 1) };

            // A new step or pulse count has the engine rebuild the track's pattern.
            const auto rebuildsPattern = g == (int) EuclidGroup::steps || g == (int) EuclidGroup::pulse;

            // k = 0 binds the bare group id, such as "euclid_trk1_steps"; k = 1 to 4 add the slot
            // suffixes, as in "euclid_trk1_steps_modsrc1". For steps and pulse all five raise the
            // flag, since a changed source or depth can alter the count too.
            for (size_t k = 0; k < std::size (slotSuffixes) + 1; ++k)
            {
                const auto binding = groupBindings[k].inSnapshot (&s);
                bindings.add (id + (k == 0 ? "" : slotSuffixes[k - 1]),
                              rebuildsPattern ? binding.raising (rebuild[(size_t) t]) : binding);
            }
        }

        // "_prob" is taken and changes nothing.
        bindings.add (prefix + "_prob", ParamBinding());
    }
}

void EuclidParams::resetToDefaults() noexcept
{
    for (auto& s : snapshots)
    {
        for (int t = 0; t < numTracks; ++t)
        {
            auto& track = s.tracks[(size_t) t];

            // Only the four pattern and pitch values differ per track; every group loses its slots.
            for (int g = 0; g < EuclidTrack::numGroups; ++g)
            {
                auto& group = track.groups[(size_t) g];
                // From velo on, the group is reset to its own current value: a velocity of 0.9
                // stays 0.9 and only the slots are cleared.
                group.resetTo (g <= (int) EuclidGroup::pitch ? getTrackDefault (t, (EuclidGroup) g) : group.value.load());
            }
        }
    }
}

//==============================================================================
EuclidParams::PatternList EuclidParams::makePatternStorage()
{
    PatternList lists ((size_t) numTracks);

    // Room for sixteen entries is reserved up front, so filling a list up to that size on the
    // audio thread does not allocate.
    for (auto& list : lists)
        list.reserve (16);

    return lists;
}

bool EuclidParams::tryPublishPatterns (PatternList& fresh) noexcept
{
    const juce::ScopedTryLock sl (patternLock);

    if (! sl.isLocked())
        return false;

    // Swapping exchanges only the vectors' internals, so no entry is copied while the lock is
    // held.
    std::swap (publishedPatterns, fresh);
    patternsChanged.exchange (true);
    return true;
}

bool EuclidParams::takePublishedPatterns (PatternList& dest)
{
    // Checked before locking, so polling without news never takes the lock and cannot make the
    // engine's try fail.
    if (! patternsChanged.load())
        return false;

    const juce::ScopedLock sl (patternLock);
    dest = publishedPatterns;
    // Cleared while the lock is still held; otherwise a publish between the copy and the clear
    // would lose its mark and the panel would miss it.
    patternsChanged.exchange (false);
    return true;
}

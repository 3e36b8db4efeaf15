#include "engine/sequencers/EuclidParams.h"

namespace
{
// Ids of a track: "_onoff", "_pmodrng", "_prelmode", eight groups of value + four slots, then "_prob".
constexpr int firstGroupId = 3;
constexpr int idsPerGroup = 5;
constexpr int probId = firstGroupId + EuclidTrack::numGroups * idsPerGroup;   // 43

// Track 1's values, which every track starts from.
constexpr float groupDefaults[EuclidTrack::numGroups] = { 15.0f, 3.0f, 0.0f, 60.0f, 0.63f, 0.5f, 0.0f, 0.0f };

// Per-track steps, pulse, rot, pitch.
constexpr float trackDefaults[EuclidSnapshot::numTracks][4] = {
    { 15.0f, 3.0f, 0.0f, 60.0f },
    { 7.0f, 1.0f, 2.0f, 64.0f },
    { 11.0f, 2.0f, 6.0f, 67.0f },
    { 7.0f, 5.0f, 0.0f, 71.0f },
};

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
    return (int) g <= (int) EuclidGroup::pitch ? trackDefaults[t][(int) g] : groupDefaults[(int) g];
}

EuclidParams::EuclidParams()
    : SeqStateParams ("Euclid_Snapshot")
{
    for (auto& r : rebuild)
        r.store (true);

    resetToDefaults();

    for (int t = 0; t < numTracks; ++t)
    {
        const auto prefix = trackPrefix (t);
        defaultTree.setProperty (prefix + "_onoff", 1.0, nullptr);
        defaultTree.setProperty (prefix + "_pmodrng", 0.0, nullptr);
        defaultTree.setProperty (prefix + "_prelmode", 0.0, nullptr);

        for (int g = 0; g < EuclidTrack::numGroups; ++g)
        {
            const auto group = prefix + EuclidTrack::getGroupSuffix (g);
            defaultTree.setProperty (group, (double) getTrackDefault (t, (EuclidGroup) g), nullptr);

            for (const auto* slot : slotSuffixes)
                defaultTree.setProperty (group + slot, 0.0, nullptr);
        }
    }
}

void EuclidParams::buildIds()
{
    ids.clear();

    for (int t = 0; t < numTracks; ++t)
    {
        const auto prefix = trackPrefix (t);

        for (const auto* suffix : { "_onoff", "_pmodrng", "_prelmode" })
            ids.add (prefix + suffix);

        for (int g = 0; g < EuclidTrack::numGroups; ++g)
        {
            const auto group = prefix + EuclidTrack::getGroupSuffix (g);
            ids.add (group);

            for (const auto* slot : slotSuffixes)
                ids.add (group + slot);
        }

        ids.add (prefix + "_prob");
    }

    jassert (ids.size() == numIds);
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
                group.resetTo (g <= (int) EuclidGroup::pitch ? getTrackDefault (t, (EuclidGroup) g) : group.value.load());
            }
        }
    }
}

void EuclidParams::store (int position, float value, EuclidSnapshot& s) noexcept
{
    const int t = position / idsPerTrack;
    const int i = position % idsPerTrack;
    auto& track = s.tracks[(size_t) t];

    switch (i)
    {
        case 0:       track.on.exchange (SeqStateStore::toBool (value)); return;
        case 1:       track.pmodrng.exchange (value); return;
        case 2:       track.prelmode.exchange (value != 0.0f); return;
        case probId:  return;   // "_prob" is taken and changes nothing
        default:      break;
    }

    const int g = (i - firstGroupId) / idsPerGroup;
    const int field = (i - firstGroupId) % idsPerGroup;   // value, source 1, source 2, depth 1, depth 2
    auto& group = track.groups[(size_t) g];

    if (field == 0)
        group.value.exchange (value);
    else if (field <= 2)
        group.setSource (field - 1, SeqStateStore::toInt (value));
    else
        group.setDepth (field - 3, value, value);

    group.updateModActive();

    if (g == (int) EuclidGroup::steps || g == (int) EuclidGroup::pulse)
        rebuild[(size_t) t].exchange (true);
}

//==============================================================================
void EuclidParams::publishPatterns (PatternList& fresh) noexcept
{
    const juce::ScopedLock sl (patternLock);
    std::swap (publishedPatterns, fresh);
    patternsChanged.exchange (true);
}

bool EuclidParams::takePublishedPatterns (PatternList& dest)
{
    if (! patternsChanged.load())
        return false;

    const juce::ScopedLock sl (patternLock);
    std::swap (publishedPatterns, dest);
    patternsChanged.exchange (false);
    return true;
}

/*
 * Replaces each played note by the one its scale map gives, using a single root per pass.
 * processNotes first takes over a waiting map, then rootKey works out the root with its
 * modulation, and mapNote does the arithmetic for each note. A muted entry comes back as -1.
 */
#include "midifx/KovaMidiFX_ScalerEngine.h"

#include <cmath>

namespace
{
constexpr int octave = 12;
constexpr int highestRoot = 11;
} // namespace

int KovaMidiFX_ScalerEngine::mapNote (int n, int root, bool rootShift, const MidiFxScaleData::ScaleMap& map) noexcept
{
    jassert (n >= 0 && root >= 0 && root <= highestRoot);

    if (rootShift)
    {
        // Reads the map by the note's own pitch class: note 64 with root 2 and map[4] = 4 becomes
        // 2 + 4 + 60 = 66.
        const auto e = map[(size_t) (n % octave)];
        return e == MidiFxScaleData::mutedEntry ? -1 : juce::jlimit (0, 127, root + e + octave * (n / octave));
    }

    // Notes below the root collapse to distance 0, so they share the fate of the root itself.
    const auto d = juce::jmax (0, n - root);
    const auto e = map[(size_t) (d % octave)];
    return e == MidiFxScaleData::mutedEntry ? -1 : juce::jlimit (0, 127, root + octave * (d / octave) + e);
}

int KovaMidiFX_ScalerEngine::rootKey (ModSourceView modBlock,
                                      const std::vector<NoteEvent>& noteEvents,
                                      int numSamples) const noexcept
{
    auto r = model.root.load();

    if (model.modActive.load())
    {
        const auto m = modulationAmount (modBlock,
                                         model.modSource1.load(), model.modDepth1.load(),
                                         model.modSource2.load(), model.modDepth2.load(),
                                         modulationIndex (noteEvents, numSamples));
        const auto x = std::round (m * (float) highestRoot) + r; // std::round: halves away from zero
        // A NaN or negative sum fails the comparison and gives key 0.
        r = x >= 0.0f ? std::floor (x + 0.5f) : 0.0f;
    }

    // The stored root comes as the host sent it: keep it a key, whatever it holds.
    return std::isnan (r) ? 0 : (int) juce::jlimit (0.0f, (float) highestRoot, r);
}

void KovaMidiFX_ScalerEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    // Comes before the check for played notes, so a block without notes still picks up a new map.
    model.tryTakeMap (activeMap);

    if (! hasPlayedNotes (result))
        return;

    const auto root = rootKey (context.modBlock, result.noteEvents, context.numSamples);
    const auto rootShift = model.rootShift.load();

    forEachPlayedNote (result, [&] (int& note, int)
    {
        note = mapNote (note, root, rootShift, activeMap);
    });
}

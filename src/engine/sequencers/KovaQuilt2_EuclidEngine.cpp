/*
 * Plays four tracks of evenly spread pulses against one counter that advances once per fired step.
 * For each track in turn, step() brings the pattern up to date and reads it at the counter,
 * wrapped to that track's own length, so tracks of different lengths drift against each other.
 * Track 0 goes first because it leaves the reference note the others may build on. Changed
 * patterns are offered to the panel at the end of the step, under a flag that stays up until the
 * hand-over succeeds.
 */
#include "engine/sequencers/KovaQuilt2_EuclidEngine.h"

#include <algorithm>

using namespace SeqEngineRules;

namespace
{
    /** Bjorklund's sequence for n steps and k pulses (1 <= k < n), built from the counts and
        remainders of Euclid's division. */
    class Bjorklund
    {
    public:
        // All the work happens in the constructor, which writes at outputLength and moves it on,
        // so objects made one after another append to the same pattern.
        Bjorklund (int n, int k, KovaQuilt2_EuclidEngine::Pattern& output, int& outputLength) noexcept
            : out (output), length (outputLength)
        {
            remainders[0] = k;
            int divisor = n - k;
            int level = 0;

            // For 8 steps and 3 pulses the divisor starts at 5: counts become 1, 1 and remainders
            // 3, 2, 1, then the closing count is 2. Stopping at a remainder of 1 or 0 also keeps
            // the next division from dividing by zero.
            do
            {
                counts[(size_t) level] = divisor / remainders[(size_t) level];
                remainders[(size_t) level + 1] = divisor % remainders[(size_t) level];
                divisor = remainders[(size_t) level];
                ++level;
            } while (remainders[(size_t) level] > 1 && level < maxLevel);

            counts[(size_t) level] = divisor;
            build (level);
        }

    private:
        static constexpr int maxLevel = 16;

        void build (int m) noexcept
        {
            // Level 0 reaches -1 for each rest and -2 for its pulse. With 8 and 3, level 0 writes
            // 01, level 1 writes 010 and level 2 writes 010 010 01.
            if (m < 0)
            {
                if (length < KovaQuilt2_EuclidEngine::maxLength)
                    out[(size_t) length++] = m == -2 ? 1 : 0;

                return;
            }

            for (int i = 0; i < counts[(size_t) m]; ++i)
                build (m - 1);

            if (remainders[(size_t) m] != 0)
                build (m - 2);
        }

        KovaQuilt2_EuclidEngine::Pattern& out;
        int& length;
        std::array<int, maxLevel + 2> counts {}, remainders {};
    };
}

KovaQuilt2_EuclidEngine::KovaQuilt2_EuclidEngine (EuclidParams& state)
    : params (state), prepared (EuclidParams::makePatternStorage())
{
}

const EuclidSnapshot& KovaQuilt2_EuclidEngine::snapshotOf (const SeqStepContext& context) const noexcept
{
    return params.snapshots[(size_t) juce::jlimit (0, EuclidParams::numSnapshots - 1, context.snapshot)];
}

int KovaQuilt2_EuclidEngine::buildPattern (int n, int k, Pattern& out) noexcept
{
    // n is limited before k because it is k's upper bound.
    n = juce::jlimit (1, maxLength, n);
    k = juce::jlimit (1, n, k);
    out.fill (0);
    int length = 0;

    if (k == n || k == 1 || n - k == 1)
    {
        // All pulses; one pulse first; or all pulses but the last step.
        for (int i = 0; i < n; ++i)
            out[(size_t) i] = k == n || (k == 1 ? i == 0 : i < n - 1) ? 1 : 0;

        return n;
    }

    if (n % k != 0)
    {
        Bjorklund (n, k, out, length);
    }
    else
    {
        // Even spacing: one pulse every n / k steps.
        for (int i = 0; i < k; ++i)
            Bjorklund (n / k, 1, out, length);
    }

    // The loop below ends because k >= 1 puts a pulse among the first n entries; it turns 01001001
    // into 10010010.
    jassert (length == n);

    // Start on a pulse.
    while (out[0] != 1)
        std::rotate (out.begin(), out.begin() + 1, out.begin() + n);

    return n;
}

void KovaQuilt2_EuclidEngine::step (const SeqStepContext& context, SeqStepResult& result)
{
    if (! context.trigger)
    {
        appendRest (result);
        return;
    }

    if (restartDue (context))
        counter = 0;

    beginModulation (context.numSamples);
    const auto sample = context.sampleOffset;
    const auto& ctrl = context.ctrl;
    const auto& snap = snapshotOf (context);

    result.stepDisplay = counter;

    // The global velocity and gate are modulated only while one of them is in use.
    const auto bothPerTrack = ctrl.veloGlobalStep.load() && ctrl.gateGlobalStep.load();
    const auto velocity = bothPerTrack ? 0.0 : modulated (ctrl[SeqCtrlGroup::velo], sample, 1.0, 0.0, 1.0);
    const auto gate = bothPerTrack ? 0.0 : modulated (ctrl[SeqCtrlGroup::gate], sample, 1.0, 0.0, 1.0);

    for (int t = 0; t < numTracks; ++t)
    {
        const auto& track = snap.tracks[(size_t) t];
        const auto rotation = updatePattern (t, track, sample);
        playTrack (t, track, rotation, context, velocity, gate, result);
    }

    if (publishFlag)
        publishPatterns();

    ++counter;
}

int KovaQuilt2_EuclidEngine::updatePattern (int track, const EuclidTrack& t, int sample) noexcept
{
    const auto& steps = t[EuclidGroup::steps];
    const auto& pulse = t[EuclidGroup::pulse];
    const auto& rot = t[EuclidGroup::rot];
    auto& p = patterns[(size_t) track];
    auto r = (double) rot.value.load();

    // While one of the three values is modulated the pattern is rebuilt at each fired step;
    // without a rebuild the stored rotation read above is used as it is.
    if (params.rebuild[(size_t) track].load() || steps.modActive.load() || pulse.modActive.load() || rot.modActive.load())
    {
        const auto s = modulated (steps, sample, 15.0, 0.0, 15.0);
        const auto k = modulatedRounded (pulse, sample, 15.0, 0.0, 15.0);
        r = modulated (rot, sample, 15.0, 0.0, 15.0);

        // Stored values count from 0, so 15 means 16 steps. Pulses cannot exceed steps: stored
        // steps 7 with pulse 15 give 8 pulses on 8 steps.
        const auto n = truncateInto (s, 0, maxLength - 1) + 1;
        p.length = buildPattern (n, juce::jlimit (1, n, toInt (k) + 1), p.entries);
        params.rebuild[(size_t) track].exchange (false);
        publishFlag = true;
    }

    const auto rotation = toInt (r);

    // The published lists are already rotated, so a new rotation has to go out even when the
    // entries are the same.
    if (rotation != p.lastRotation)
    {
        p.lastRotation = rotation;
        publishFlag = true;
    }

    return rotation;
}

void KovaQuilt2_EuclidEngine::playTrack (int track, const EuclidTrack& t, int rotation, const SeqStepContext& context,
                                         double globalVelocity, double globalGate, SeqStepResult& result) noexcept
{
    const auto& p = patterns[(size_t) track];
    // With length 8 and rotation 3, position 1 reads entry 1 - 3 = -2, wrapped to 6, and 6 + 3 = 9
    // is 1 mod 8 again.
    const auto position = wrap (counter, p.length);

    // Rotated right by rotation: entry j plays at (j + rotation) mod length; none when negative.
    const auto entry = rotation > 0 ? wrap (position - rotation % p.length, p.length) : position;
    const auto sounds = t.on.load() && p.entries[(size_t) entry] == 1;

    if (! sounds)
    {
        // A silent track 0 still gives the others a reference: its stored pitch, without
        // modulation or shift.
        if (track == 0)
            referenceNote = toInt (t[EuclidGroup::pitch].value.load());

        return;
    }

    const auto sample = context.sampleOffset;
    const auto& ctrl = context.ctrl;
    const auto& pitchValue = t[EuclidGroup::pitch];

    auto pitch = (double) pitchValue.value.load();

    if (track > 0 && t.prelmode.load())
        pitch = referenceNote + (double) t[EuclidGroup::pshift].value.load();

    // The range counts octaves from 0: pmodrng 1 and an amount of 0.5 add 0.5 x 2 x 12 = 12
    // semitones.
    if (pitchValue.modActive.load())
        pitch = roundedInto (pitch + amount (pitchValue, sample) * ((double) t.pmodrng.load() + 1.0) * 12.0, 0.0, 127.0);

    const auto shift = modulatedRounded (ctrl[SeqCtrlGroup::pShift], sample, 24.0, -24.0, 24.0);
    const auto velocity = ctrl.veloGlobalStep.load() ? modulated (t[EuclidGroup::velo], sample, 1.0, 0.0, 1.0) : globalVelocity;
    const auto gate = ctrl.gateGlobalStep.load() ? modulated (t[EuclidGroup::gate], sample, 1.0, 0.0, 1.0) : globalGate;
    const auto note = juce::jlimit (0, 127, toInt (shift) + toInt (pitch));

    if (track == 0)
        referenceNote = note;

    const auto event = noteOrRest (sample, false, gateLength (context.samplesPerTick, context.stepTicks, gate), velocity, note);

    // A rest for want of velocity or length is dropped here, so a fired step can add no event at
    // all.
    if (! event.isRest())
        result.out.push_back (event);
}

void KovaQuilt2_EuclidEngine::publishPatterns() noexcept
{
    for (size_t t = 0; t < (size_t) numTracks; ++t)
    {
        const auto& p = patterns[t];
        auto& list = prepared[t];
        list.resize ((size_t) p.length); // within the capacity reserved at construction

        // Follows playTrack's rotation rule, negative counting as 0, so the list matches what
        // sounds: length 8 and rotation 10 move entry 0 to 2.
        for (int j = 0; j < p.length; ++j)
            list[(size_t) wrap (j + juce::jmax (0, p.lastRotation) % p.length, p.length)] = p.entries[(size_t) j];
    }

    // Should the panel hold the lock right now, the patterns go out with a later step.
    if (params.tryPublishPatterns (prepared))
        publishFlag = false;
}

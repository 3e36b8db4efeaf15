/*
 * Maps notes and pitch values through a twelve-degree table, with shift choosing whether degrees
 * are counted from C or from the root. A control's name is found by taking the nearest host's
 * scale, reducing the value to a pitch class and looking that up.
 */
#include "gui/kit/DisplayScale.h"

namespace
{
    /** The degree's target; a map entry outside the table reads as muted. */
    int degreeOf (const std::array<int, 12>& map, int degree) noexcept
    {
        return juce::isPositiveAndBelow (degree, 12) ? map[(size_t) degree] : -1;
    }
}

int DisplayScale::mapNote (int n) const noexcept
{
    if (shift)
    {
        const auto e = degreeOf (map, n % 12);

        if (e == -1)
            return -1;

        return juce::jlimit (0, 127, 12 * (n / 12) + root + e);
    }

    // Degrees count from the root here. With root 2 and the identity map, note 61 gives d = 59,
    // octave 4 and degree 11, so 2 + 48 + 11 returns 61 again.
    const auto d = juce::jmax (n - root, 0);
    const auto e = degreeOf (map, d % 12);

    if (e == -1)
        return -1;

    return juce::jlimit (0, 127, root + 12 * (d / 12) + e);
}

int DisplayScale::pitchClass (double value) const noexcept
{
    const auto x = (int) value;

    if (shift)
    {
        const auto sum = root + degreeOf (map, x % 12);
        // Root 0 with a muted degree leaves a negative sum: muted.
        return sum < 0 ? -1 : sum % 12;
    }

    // The added 12 keeps values less than an octave below the root at their own degree. With root
    // 5 and the identity map, 1 becomes degree 8, and (5 + 8) % 12 gives 1.
    const auto e = degreeOf (map, juce::jmax (x - root + 12, 0) % 12);
    return e == -1 ? -1 : (root + e) % 12;
}

juce::String DisplayScale::pitchClassName (int p)
{
    static const juce::StringArray names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C" };
    return p < 0 ? juce::String ("--") : names[juce::jmin (p, 12)];
}

juce::String noteNameThroughScale (double value, const juce::Component* component)
{
    const auto* host = component != nullptr ? component->findParentComponentOfClass<DisplayScaleHost>() : nullptr;
    const auto p = host != nullptr ? host->getDisplayScale().pitchClass (value) : (int) value;
    return DisplayScale::pitchClassName (p);
}

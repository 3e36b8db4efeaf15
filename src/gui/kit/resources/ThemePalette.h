#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The editor's colour palette: 122 words, built once per process by the first holder
    (SpinLockedShared<ThemePalette>) and read without a lock, since it never changes.

    Groups of four (words 1..88 and 90..93) are indexed by a panel's scheme (base + scheme);
    track t under scheme s is word 73 + 4s + t; 94..105 are three rows of modulation-unit colours,
    106..109 the macro colour, 120 and 121 the message window's bar and text. */
class ThemePalette
{
public:
    ThemePalette();

    static constexpr int numWords = 122;

    /** Word i; an index outside 0..121 reads transparent black. */
    juce::Colour operator[] (int word) const noexcept;

    /** Word base + scheme, the way panels address a group of four. */
    juce::Colour scheme (int base, int schemeIndex) const noexcept { return (*this)[base + schemeIndex]; }

private:
    std::array<juce::Colour, numWords> words;

    JUCE_DECLARE_NON_COPYABLE (ThemePalette)
};

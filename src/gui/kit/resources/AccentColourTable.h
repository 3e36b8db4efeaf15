#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The 23 accent colours the panels share; word 10 is transparent black and 11..22 are three rows
    of four modulation colours. One instance per process (SpinLockedShared<AccentColourTable>). */
class AccentColourTable
{
public:
    AccentColourTable();

    static constexpr int numWords = 23;

    /** Word i; an index outside 0..22 reads transparent black. */
    juce::Colour operator[] (int word) const noexcept;

private:
    std::array<juce::Colour, numWords> words;

    JUCE_DECLARE_NON_COPYABLE (AccentColourTable)
};

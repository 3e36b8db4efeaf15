/*
 * Turns 23 colour rules into a fixed table in the constructor, which operator[] then reads by
 * index. Every derived word comes from word 0; word 5 repeats that value as a constant of its own,
 * so it stays put when word 0 changes.
 */
#include "gui/kit/resources/AccentColourTable.h"

#include "gui/kit/resources/DerivedColourTable.h"

AccentColourTable::AccentColourTable()
{
    using R = kit::ColourWordRule;

    const auto built = kit::buildColourTable ({
        R::c (0xff32373e), R::b (0, 0.18f), R::b (0, 0.2f), R::b (0, 0.38f), // 0
        R::d (0, 0.8f), R::c (0xff32373e), R::d (0, 0.35f), R::b (0, 0.3f),  // 4
        R::d (0, 0.2f), R::b (0, 0.7f), R::c (0x00000000), R::c (0xff0073a8), // 8
        R::c (0xff00885a), R::c (0xff72640c), R::c (0xffaf0082), R::c (0xff00a1e9), // 12
        R::c (0xff00a968), R::c (0xff7e7222), R::c (0xffb20c87), R::c (0xff00a1e9), // 16
        R::c (0xff00a968), R::c (0xfffcc800), R::c (0xffe4007f) });                 // 20

    // The copy writes one word per rule, so the list must hold exactly numWords entries.
    jassert (built.size() == words.size());
    std::copy (built.begin(), built.end(), words.begin());
}

juce::Colour AccentColourTable::operator[] (int word) const noexcept
{
    if (! juce::isPositiveAndBelow (word, numWords))
    {
        jassertfalse;
        return {};
    }

    return words[(size_t) word];
}

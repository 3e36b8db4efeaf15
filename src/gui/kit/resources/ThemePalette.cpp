/*
 * Defines the editor palette as an ordered list of rules and resolves it into 122 colours in the
 * constructor. paletteRules describes each word as a constant or as a shade or copy of another,
 * buildColourTable works out the values, and operator[] then reads the finished array. Since
 * derived words name their sources by index, changing one base word carries through to those built
 * on it.
 */
#include "gui/kit/resources/ThemePalette.h"

#include "gui/kit/resources/DerivedColourTable.h"

namespace
{
    using R = kit::ColourWordRule;

    // A rule's position is its word number. Inserting or removing one shifts all later words, and
    // with them the source indices used in other rules and the indices callers pass, so new words
    // belong at the end.
    std::vector<R> paletteRules()
    {
        std::vector<R> r;
        const auto four = [&r] (R a, R b, R c, R d) { r.insert (r.end(), { a, b, c, d }); };

        r.push_back (R::c (0xff202020));                                                 // 0
        four (R::c (0xff616263), R::c (0xff616263), R::c (0xff616263), R::c (0xff616263)); // 1
        four (R::c (0xff1e2123), R::c (0xff1e2123), R::c (0xff1e2123), R::c (0xff1e2123)); // 5
        four (R::c (0xffdcdcdc), R::c (0xff30353c), R::c (0xffdcdcdc), R::c (0xffdcdcdc)); // 9
        four (R::c (0xffb4b4b4), R::b (10, 0.18f), R::c (0xffb4b4b4), R::c (0xffb4b4b4));  // 13
        // Words 9, 11 and 12 are light and word 10 is dark, so this row darkens three and
        // brightens one. Darkening by 0.5 divides each channel by 1.5: 220 becomes about 147.
        four (R::d (9, 0.5f), R::b (10, 0.2f), R::d (11, 0.5f), R::d (12, 0.5f));          // 17
        // Word 22 stands before its source, word 50. The first pass derives it from a word 50 that
        // is still unset, the second corrects it, and the third finds nothing left to change.
        four (R::d (9, 1.9f), R::b (50, 0.2f), R::same (7), R::same (8));                  // 21
        four (R::d (9, 0.45f), R::b (10, 0.38f), R::d (11, 0.25f), R::d (12, 0.25f));      // 25
        four (R::d (9, 0.5f), R::d (10, 0.8f), R::d (11, 0.5f), R::d (12, 0.5f));          // 29
        four (R::same (9), R::same (10), R::same (11), R::same (12));                      // 33
        four (R::same (9), R::d (10, 0.35f), R::same (11), R::same (12));                  // 37
        four (R::d (9, 0.5f), R::b (10, 0.3f), R::d (11, 0.5f), R::d (12, 0.5f));          // 41
        four (R::d (9, 0.1f), R::d (10, 0.2f), R::d (11, 0.1f), R::d (12, 0.1f));          // 45
        four (R::d (9, 1.9f), R::b (10, 0.7f), R::same (7), R::same (8));                  // 49
        four (R::d (9, 0.9f), R::b (10, 0.5f), R::d (11, 0.8f), R::d (12, 0.8f));          // 53
        four (R::d (9, 0.8f), R::b (10, 0.35f), R::d (11, 0.8f), R::d (12, 0.8f));         // 57
        four (R::same (9), R::b (10, 0.8f), R::same (11), R::same (12));                   // 61
        four (R::same (9), R::b (10, 0.8f), R::same (11), R::same (12));                   // 65
        four (R::b (9, 0.2f), R::b (10, 0.2f), R::b (11, 0.2f), R::b (12, 0.2f));          // 69

        // Each block is one scheme and its four entries are the tracks, so the tracks look alike
        // under every scheme. Track 2 under scheme 1 is word 73 + 4 + 2 = 79, 0xfffb7552.
        for (int block = 0; block < 4; ++block)                                          // 73..88
            four (R::c (0xfffed770), R::c (0xfff29f8f), R::c (0xfffb7552), R::c (0xff47908e));

        // This single word shifts the groups that follow: the next one starts at 90, not 89.
        r.push_back (R::same (5));                                                        // 89
        four (R::b (1, 1.5f), R::b (2, 1.5f), R::b (3, 1.5f), R::b (4, 1.5f));            // 90
        four (R::c (0xff0073a8), R::c (0xff00885a), R::c (0xffb5a42e), R::c (0xffaf0082)); // 94
        four (R::c (0xff0073a8), R::c (0xff00885a), R::c (0xffbbac41), R::c (0xffb20c87)); // 98
        four (R::c (0xff0073a8), R::c (0xff00885a), R::c (0xffb5a42e), R::c (0xffaf0082)); // 102
        four (R::c (0xffe74236), R::c (0xffe74236), R::c (0xffe74236), R::c (0xffe74236)); // 106

        // From here on the words stand alone and are not scheme groups. Word 111 is the source of
        // 112 and 114 to 117, so changing it, or word 6 beneath it, moves all of them.
        r.insert (r.end(), { R::b (5, 0.35f),   // 110
                             R::b (6, 0.22f),   // 111
                             R::d (111, 0.25f), // 112
                             R::b (6, 0.38f),   // 113
                             R::d (111, 1.0f),  // 114
                             R::b (111, 1.0f),  // 115
                             R::d (111, 0.23f), // 116
                             R::d (111, 1.2f),  // 117
                             R::c (0xff858585), // 118
                             R::b (6, 0.45f),   // 119
                             R::c (0xff414b64), // 120
                             R::c (0xffccced4) }); // 121
        return r;
    }
}

ThemePalette::ThemePalette()
{
    const auto built = kit::buildColourTable (paletteRules());
    // The rule list and numWords must agree, because the copy below writes one word per rule into
    // a fixed array.
    jassert (built.size() == words.size());
    std::copy (built.begin(), built.end(), words.begin());
}

juce::Colour ThemePalette::operator[] (int word) const noexcept
{
    if (! juce::isPositiveAndBelow (word, numWords))
    {
        jassertfalse;
        return {};
    }

    return words[(size_t) word];
}

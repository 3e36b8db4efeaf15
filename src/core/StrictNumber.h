#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>

/** Reads untrusted text (state documents, the hand-editable settings file) as a number.

    Returns the value only when the text is one finite decimal number and nothing else, white
    space around it aside: an optional sign, digits with at most one point, an optional
    exponent. "nan", "inf", an overflow, an empty text or trailing garbage give nothing.
*/
inline std::optional<double> parseStrictNumber (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const auto start = p;
    const auto value = juce::CharacterFunctions::readDoubleValue (p);

    if (p == start || ! p.findEndOfWhitespace().isEmpty() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

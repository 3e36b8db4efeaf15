#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kit
{
    /** One word of a colour table: a constant, or a copy, brighter or darker shade of another word. */
    struct ColourWordRule
    {
        enum class Kind
        {
            constant,
            copy,
            brighter,
            darker
        };

        Kind kind = Kind::constant;
        juce::uint32 argb = 0;
        int source = 0;
        float amount = 0.0f;

        static ColourWordRule c (juce::uint32 value) { return { Kind::constant, value, 0, 0.0f }; }
        static ColourWordRule same (int word) { return { Kind::copy, 0, word, 0.0f }; }
        static ColourWordRule b (int word, float amount) { return { Kind::brighter, 0, word, amount }; }
        static ColourWordRule d (int word, float amount) { return { Kind::darker, 0, word, amount }; }
    };

    /** Fills a table from its rules. Each derived word must come from its source's final value,
        whatever the order of the words (word 22 of the palette comes from word 50), so the rules
        are applied until nothing changes; the chains are at most two deep. */
    inline std::vector<juce::Colour> buildColourTable (const std::vector<ColourWordRule>& rules)
    {
        std::vector<juce::Colour> words (rules.size());

        for (size_t i = 0; i < rules.size(); ++i)
            if (rules[i].kind == ColourWordRule::Kind::constant)
                words[i] = juce::Colour (rules[i].argb);

        for (bool changed = true; changed;)
        {
            changed = false;

            for (size_t i = 0; i < rules.size(); ++i)
            {
                const auto& rule = rules[i];

                if (rule.kind == ColourWordRule::Kind::constant)
                    continue;

                jassert (juce::isPositiveAndBelow (rule.source, (int) rules.size()));
                const auto source = words[(size_t) rule.source];
                const auto value = rule.kind == ColourWordRule::Kind::copy       ? source
                                   : rule.kind == ColourWordRule::Kind::brighter ? source.brighter (rule.amount)
                                                                                 : source.darker (rule.amount);

                if (value != words[i])
                {
                    words[i] = value;
                    changed = true;
                }
            }
        }

        return words;
    }
}

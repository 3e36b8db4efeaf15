#pragma once

#include <juce_core/juce_core.h>

#include "core/StateBounds.h"

#include <random>

/** State documents at and past the bounds of what a restore keeps, built on a state the plug-in
    saved, for the tests and the benchmark of saving what was restored. */
namespace StateTexts
{
    /** U+10FFFD: four bytes in a document, ten ("&#1114109;") when the plug-in writes it. */
    constexpr juce::juce_wchar widestCharacter = 0x10fffd;

    inline juce::String widestText (int length)
    {
        return juce::String::repeatedString (juce::String::charToString (widestCharacter), length);
    }

    /** A name of length characters, distinct for each index. */
    inline juce::String nameOf (const char* prefix, int index, int length)
    {
        const auto name = prefix + juce::String (index) + "_";
        return name + juce::String::repeatedString ("n", juce::jmax (0, length - name.length()));
    }

    /** An element's text, properties and children as long and as many as a restore keeps, or
        more: every text at the bound is in the character that takes the most room when written. */
    inline void fillTree (juce::XmlElement& element, const StateBounds::TreeBounds& bounds, int depth = 1)
    {
        for (int p = 0; p < bounds.maxProperties; ++p)
            element.setAttribute (nameOf ("p", p, 200), widestText (bounds.maxTextLength));

        if (depth >= bounds.maxDepth)
            return;

        for (int c = 0; c < bounds.maxChildren; ++c)
            fillTree (*element.createNewChildElement (nameOf ("c", c, 200)), bounds, depth + 1);
    }

    /** base (a saved state) with every bounded part at its bounds. */
    inline std::unique_ptr<juce::XmlElement> largestState (const juce::XmlElement& base)
    {
        auto state = std::make_unique<juce::XmlElement> (base);
        state->setAttribute ("presetName", widestText (StateBounds::maxPresetNameLength));

        if (auto* rack = state->getChildByName ("midifx"))
        {
            rack->setAttribute ("midifx_order", widestText (StateBounds::maxRackTextLength));
            rack->setAttribute ("midifx_scalelabel", widestText (StateBounds::maxRackTextLength));
        }

        if (auto* scale = state->getChildByName ("scale"))
        {
            scale->deleteAllChildElements();
            fillTree (*scale, StateBounds::scaleBounds);
            scale->setAttribute ("scale_map", widestText (StateBounds::maxScaleMapLength));
        }

        if (auto* points = state->getChildByName ("mpe1"))
        {
            points->deleteAllChildElements();
            fillTree (*points, StateBounds::pointsTreeBounds);
            const auto longNumber = "-0." + juce::String::repeatedString ("1", StateBounds::maxPointTextLength - 3);

            for (int i = 0; i < StateBounds::maxEnvelopePoints; ++i)
            {
                auto* point = points->createNewChildElement (nameOf ("poinst", i, 200));
                point->setAttribute ("xfactor", longNumber);
                point->setAttribute ("yfactor", longNumber);
                point->setAttribute ("breakflag", widestText (StateBounds::maxPointTextLength));
            }
        }

        if (auto* uistate = state->getChildByName ("uistate"))
            for (int i = 0; i < 64; ++i)
                uistate->setAttribute (nameOf ("u", i, 200), "-" + juce::String::repeatedString ("0", 30) + "1");

        return state;
    }

    /** A text of up to maxLength characters drawn from those that escaping changes most. */
    inline juce::String randomText (std::mt19937& rng, int maxLength)
    {
        static const juce::juce_wchar alphabet[] = { '"', '\'', '<', '>', '&', '\t', '\n', '\r', 'a', ' ',
                                                     0xe9, 0xfffd, 0x1d11e, widestCharacter };
        const auto length = std::uniform_int_distribution<int> (0, maxLength) (rng);
        std::uniform_int_distribution<size_t> pick (0, std::size (alphabet) - 1);
        juce::String text;

        for (int i = 0; i < length; ++i)
            text += alphabet[pick (rng)];

        return text;
    }

    /** Adds up to count random properties and, down to depth levels, children to element. */
    inline void addRandomTree (juce::XmlElement& element, std::mt19937& rng, int count, int depth)
    {
        std::uniform_int_distribution<int> upTo (0, count);

        for (int p = upTo (rng); --p >= 0;)
            element.setAttribute (nameOf ("r", p, 8), randomText (rng, 600));

        if (depth > 1)
            for (int c = upTo (rng) / 4; --c >= 0;)
                addRandomTree (*element.createNewChildElement (nameOf ("k", c, 8)), rng, count / 2, depth - 1);
    }

    /** base with random texts and trees of random size in each part a restore reads. */
    inline std::unique_ptr<juce::XmlElement> randomState (const juce::XmlElement& base, std::mt19937& rng)
    {
        auto state = std::make_unique<juce::XmlElement> (base);
        std::bernoulli_distribution often (0.7);

        if (often (rng))
            state->setAttribute ("presetName", randomText (rng, 2 * StateBounds::maxPresetNameLength));

        if (auto* rack = state->getChildByName ("midifx"); rack != nullptr && often (rng))
        {
            rack->setAttribute ("midifx_order", randomText (rng, 2 * StateBounds::maxRackTextLength));
            rack->setAttribute ("midifx_scalelabel", randomText (rng, 2 * StateBounds::maxRackTextLength));
        }

        for (const auto* name : { "scale", "mpe1", "uistate", "SeqCtrl_Snapshot", "Hexa_Snapshot" })
            if (auto* child = state->getChildByName (name); child != nullptr && often (rng))
                addRandomTree (*child, rng, 40, 3);

        if (auto* scale = state->getChildByName ("scale"); scale != nullptr && often (rng))
            scale->setAttribute ("scale_map", randomText (rng, 2 * StateBounds::maxScaleMapLength));

        if (auto* points = state->getChildByName ("mpe1"); points != nullptr && often (rng))
            for (int i = std::uniform_int_distribution<int> (0, 1500) (rng); --i >= 0;)
                points->createNewChildElement ("poinst" + juce::String (i))->setAttribute ("breakflag", randomText (rng, 40));

        addRandomTree (*state, rng, 20, 2);
        return state;
    }
}

#include "modulation/MpeEnvParams.h"

#include <algorithm>
#include <cstring>

#include "common/ParamStores.h"

static constexpr const char* mpeEnvSuffixes[] = { "_mpenv_frate", "_mpenv_srate", "_mpenv_sync" };

MpeEnvParams::MpeEnvParams() = default;

void MpeEnvParams::buildIds (int unitIndex)
{
    ids.clear();
    const auto unitNumber = juce::String (unitIndex + 1);

    for (auto* suffix : mpeEnvSuffixes)
        ids.add ("mod" + unitNumber + suffix);

    const juce::Identifier tag ("mpe" + unitNumber);

    if (! pointsTree.hasType (tag))
        pointsTree = juce::ValueTree (tag);
}

bool MpeEnvParams::setParameterIfOwned (juce::String id, float value)
{
    switch (ids.indexOf (id))
    {
        case 0: ParamStores::storeFloat (freeRate, value); break;
        case 1: ParamStores::storeFloat (syncRate, value); break;
        case 2: ParamStores::storeSwitch (sync, value); break;
        default: return false;
    }

    return true;
}

void MpeEnvParams::handOverTable (const float* values, int numValues)
{
    if (values == nullptr)
        return;

    const auto count = (size_t) juce::jlimit (0, tableSize, numValues);
    table.publishEdited ([values, count] (Table& t) { std::copy (values, values + count, t.begin()); });
}

bool MpeEnvParams::tryTakeCurveTable (float* dest, int destSize) noexcept
{
    if (dest == nullptr || ! table.pull())
        return false;

    const auto count = (size_t) juce::jlimit (0, tableSize, destSize);
    std::memcpy (dest, table.current().data(), sizeof (float) * count);
    return true;
}

juce::Array<float> MpeEnvParams::getSavedTable() const
{
    const auto saved = table.latest();
    return juce::Array<float> (saved.data(), tableSize);
}

// The text form of juce::MemoryBlock::toBase64Encoding: the byte count, a full stop, then the data.
// The count is checked first: the framework's decoder would allocate whatever count a text claims.
static bool decodeTableText (const juce::String& text, juce::MemoryBlock& block)
{
    static constexpr int tableBytes = (int) sizeof (float) * MpeEnvParams::tableSize;
    static constexpr int tableChars = (tableBytes * 8 + 5) / 6;

    const auto dot = text.indexOfChar ('.');

    if (dot <= 0)
        return false;

    const auto count = text.substring (0, dot);

    if (! count.containsOnly ("0123456789") || count.getIntValue() != tableBytes)
        return false;

    if (text.length() - (dot + 1) < tableChars)
        return false;

    return block.fromBase64Encoding (text) && block.getSize() == (size_t) tableBytes;
}

void MpeEnvParams::loadCurveTableText (const juce::String& text)
{
    juce::MemoryBlock block;

    if (text.isEmpty() || ! decodeTableText (text, block))
        return;

    float values[tableSize];
    juce::MemoryInputStream in (block, false);

    for (auto& v : values)
    {
        const auto raw = in.readFloat(); // little-endian
        v = (! std::isfinite (raw) || raw < 0.0f) ? 0.0f : juce::jmin (raw, 1.0f);
    }

    handOverTable (values, tableSize);
}

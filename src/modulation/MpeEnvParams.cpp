/*
 * Keeps one envelope unit's settings, point tree and curve table in step with the rest of the
 * program. Rates and sync arrive by id through the bindings made in buildIds. Tables arrive either
 * as raw floats or as saved text, which is decoded and clamped first; both ways end in
 * handOverTable, the one place here that publishes to the engine.
 */
#include "modulation/MpeEnvParams.h"

#include <algorithm>

MpeEnvParams::MpeEnvParams() = default;

void MpeEnvParams::buildIds (int unitIndex)
{
    const auto unitNumber = juce::String (unitIndex + 1);
    const auto base = "mod" + unitNumber;

    static ParamBindings::SharedTables<4> tables;

    bindings.buildShared (tables, unitIndex, *this, [&]
    {
        bindings.add (base + "_mpenv_frate", ParamBinding::real (freeRate));
        bindings.add (base + "_mpenv_srate", ParamBinding::real (syncRate));
        bindings.add (base + "_mpenv_sync", ParamBinding::toggle (sync));
    });

    const auto tag = pointsTreeType (unitIndex);

    // A tree that already has this unit's tag is kept, so a repeated call doesn't drop its points.
    if (! pointsTree.hasType (tag))
        pointsTree = juce::ValueTree (tag);
}

bool MpeEnvParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void MpeEnvParams::handOverTable (const float* values, int numValues)
{
    if (values == nullptr)
        return;

    // A negative count becomes 0 and one above 1024 is cut, so the copy can't run past the end of
    // the table.
    const auto count = (size_t) juce::jlimit (0, tableSize, numValues);
    table.publishEdited ([values, count] (Table& t) { std::copy (values, values + count, t.begin()); });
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
    // Rounded up to whole characters of 6 bits: 4096 bytes are 32768 bits, which need 5462.
    static constexpr int tableChars = (tableBytes * 8 + 5) / 6;

    const auto dot = text.indexOfChar ('.');

    // Refuses both a missing stop (-1) and an empty count (0).
    if (dot <= 0)
        return false;

    const auto count = text.substring (0, dot);

    // The digit test is needed because getIntValue stops at the first non-digit and would read
    // "4096x" as 4096.
    if (! count.containsOnly ("0123456789") || count.getIntValue() != tableBytes)
        return false;

    if (text.length() - (dot + 1) < tableChars)
        return false;

    return block.fromBase64Encoding (text) && block.getSize() == (size_t) tableBytes;
}

std::optional<MpeEnvParams::Table> MpeEnvParams::decodeCurveTableText (const juce::String& text)
{
    juce::MemoryBlock block;

    if (text.isEmpty() || ! decodeTableText (text, block))
        return {};

    Table values;
    juce::MemoryInputStream in (block, false);

    for (auto& v : values)
    {
        const auto raw = in.readFloat(); // little-endian
        // Finiteness is tested first: NaN fails every comparison, and infinity would otherwise end
        // up as 1 instead of 0.
        v = (! std::isfinite (raw) || raw < 0.0f) ? 0.0f : juce::jmin (raw, 1.0f);
    }

    return values;
}

void MpeEnvParams::loadCurveTableText (const juce::String& text)
{
    if (const auto values = decodeCurveTableText (text))
        handOverTable (values->data(), tableSize);
}

void MpeEnvParams::publishDisplay()
{
    const auto position = (double) playPositionDisplay.load();

    // An unset Value reads as 0.0 and would seem equal to position 0, so the type test makes the
    // first call store a double.
    if (! playPosition.getValue().isDouble() || (double) playPosition.getValue() != position)
        playPosition = position;
}

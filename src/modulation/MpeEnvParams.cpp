#include "modulation/MpeEnvParams.h"

#include <cstring>
#include <thread>


MpeEnvParams::MpeEnvParams()
{
    // Both tables keep their size for life, so a copy in progress never sees storage move.
    curveTable.resize (tableSize);
    savedTable.resize (tableSize);
}

void MpeEnvParams::buildIds (int unitIndex)
{
    const auto unitNumber = juce::String (unitIndex + 1);
    const auto base = "mod" + unitNumber;

    bindings.clear();
    bindings.add (base + "_mpenv_frate", ParamBinding::real (freeRate));
    bindings.add (base + "_mpenv_srate", ParamBinding::real (syncRate));
    bindings.add (base + "_mpenv_sync", ParamBinding::toggle (sync));

    const juce::Identifier tag ("mpe" + unitNumber);

    if (! pointsTree.hasType (tag))
        pointsTree = juce::ValueTree (tag);
}

bool MpeEnvParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void MpeEnvParams::claimTables() noexcept
{
    // Only the engine's 1024-float copy or another writer can hold the flag, so the wait is short.
    for (;;)
    {
        auto expected = false;

        if (tableBusy.compare_exchange_strong (expected, true))
            return;

        std::this_thread::yield();
    }
}

void MpeEnvParams::releaseTables() noexcept
{
    tableBusy.exchange (false);
}

void MpeEnvParams::handOverTable (const float* values, int numValues)
{
    if (values == nullptr)
        return;

    const auto count = juce::jlimit (0, tableSize, numValues);

    claimTables();
    tableChanged.exchange (false);
    std::memcpy (curveTable.getRawDataPointer(), values, sizeof (float) * (size_t) count);
    std::memcpy (savedTable.getRawDataPointer(), values, sizeof (float) * (size_t) count);
    tableChanged.exchange (true);
    releaseTables();
}

bool MpeEnvParams::tryTakeCurveTable (float* dest, int destSize) noexcept
{
    if (dest == nullptr || ! tableChanged.load())
        return false;

    auto expected = false;

    if (! tableBusy.compare_exchange_strong (expected, true))
        return false;

    const auto count = juce::jlimit (0, tableSize, destSize);
    std::memcpy (dest, curveTable.getRawDataPointer(), sizeof (float) * (size_t) count);

    // tableChanged goes down before tableBusy, so a writer that follows cannot have its table lost.
    tableChanged.exchange (false);
    releaseTables();
    return true;
}

juce::Array<float> MpeEnvParams::getSavedTable()
{
    juce::Array<float> copy;
    copy.resize (tableSize);

    claimTables();
    std::memcpy (copy.getRawDataPointer(), savedTable.getRawDataPointer(), sizeof (float) * (size_t) tableSize);
    releaseTables();
    return copy;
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

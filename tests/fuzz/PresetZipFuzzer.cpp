// libFuzzer target for the preset archive reader: a preset zip comes from another user's machine,
// so its bytes, its entries and the text inside them are all the fuzzer's to choose.

#include "core/PresetArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if ((juce::int64) size > PresetArchive::maxArchiveBytes)
        return 0;

    const juce::MemoryBlock archive (data, size);

    if (const auto state = PresetArchive::readFromData (archive, "Fixture"))
        if (! state->hasTagName (PresetArchive::stateRootTag))
            __builtin_trap();

    return 0;
}

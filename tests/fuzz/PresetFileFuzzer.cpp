// libFuzzer target for the preset file reader (effect, rack, step-LFO and envelope presets, and the
// settings file, all read through the same gate): the input is written to a file and read back
// as a preset file is, with the effect presets' cap.

#include "core/KovaTextGate.h"
#include "support/ScratchFolder.h"

#include <cstdint>

namespace
{
    constexpr juce::int64 presetFileCap = 1 << 20;

    const juce::File& scratchFile()
    {
        static const ScratchFolder folder;
        static const auto file = folder.getFolder().getChildFile ("input.midifxoct");
        return file;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if ((juce::int64) size > presetFileCap + 1)
        return 0;

    if (! scratchFile().replaceWithData (data, size))
        return 0;

    KovaTextGate::Limits limits;
    limits.maxBytes = (size_t) presetFileCap;
    KovaTextGate::readXmlFile (scratchFile(), limits);
    return 0;
}

// libFuzzer target for the preset archive reader: a preset zip comes from another user's machine,
// so its bytes, its entries and the text inside them are all the fuzzer's to choose. The whole
// load runs, from the archive to the restored state, as picking the preset from the menu does.

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/KovaStateChunk.h"
#include "core/KovaXmlNames.h"
#include "core/PresetArchive.h"
#include "FuzzHost.h"
#include "WholeLoadGuard.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if ((juce::int64) size > PresetArchive::maxArchiveBytes)
        return 0;

    auto& processor = FuzzHost::get().processor;
    const juce::MemoryBlock archive (data, size);

    WholeLoadGuard::run ([&]
    {
        const auto state = PresetArchive::readFromData (archive, "Fixture");

        if (state != nullptr && (! state->hasTagName (PresetArchive::stateRootTag)
                                 || ! KovaStateChunk::documentNames().holdsEveryNameOf (*state)))
            __builtin_trap();

        processor.restoreStateFromXml (state.get());
    });

    return 0;
}

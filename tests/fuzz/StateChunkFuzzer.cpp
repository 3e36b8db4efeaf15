// libFuzzer target for the state chunk: a host project or a preset hands the plug-in whatever bytes
// it has. Every input is given twice, as a chunk and as the text inside a well-formed envelope, so
// that the fuzzer reaches the document reader without first having to find the header. Then the
// state the plug-in took must save within what its readers take and restore to the same chunk.
// The input's last byte also chooses how the plug-in stands when the bytes arrive: with its effect
// lock on, and with its first-load window open again, so that every restore branch is fuzzed.
// The document handed on may hold only the names a state is written with; no exception may leave
// the load, and no input may take longer than WholeLoadGuard allows.

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/KovaXmlNames.h"
#include "FuzzHost.h"
#include "WholeLoadGuard.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

/** Opens the processor's first-load window again, as a fresh instance has it. */
struct StateFuzzerAccess
{
    static void openFirstLoadWindow (Kovastrata2_freeAudioProcessor& processor) { processor.initialLoadPending = true; }
};

namespace
{
    enum ModeBits
    {
        effectLockOn = 1,
        firstLoadWindowOpen = 2
    };

    void setMode (Kovastrata2_freeAudioProcessor& processor, int mode)
    {
        processor.getMidiFxTree().setProperty ("midifx_lock", (mode & effectLockOn) != 0 ? 1 : 0, nullptr);

        if ((mode & firstLoadWindowOpen) != 0)
            StateFuzzerAccess::openFirstLoadWindow (processor);
    }

    juce::MemoryBlock envelopeAround (const std::uint8_t* data, size_t size)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) KovaStateChunk::magic);
        out.writeInt ((int) size);
        out.write (data, size);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max() - 16)
        return 0;

    auto& processor = FuzzHost::get().processor;
    const auto mode = size > 0 ? (int) data[size - 1] : 0;
    const auto enveloped = envelopeAround (data, size);

    WholeLoadGuard::run ([&]
    {
        setMode (processor, mode);
        processor.setStateInformation (data, (int) size);
        setMode (processor, mode);
        restoreState (processor, enveloped);
    });

    if (const auto document = KovaStateChunk::unwrap (enveloped.getData(), (int) enveloped.getSize()))
    {
        if (! KovaStateChunk::documentNames().holdsEveryNameOf (*document))
        {
            std::fputs ("The reader handed on a name a state is not written with\n", stderr);
            std::abort();
        }
    }

    const auto saved = saveState (processor);

    // Whatever was restored must save as a chunk the plug-in reads and as a preset entry within
    // the 4 MiB a preset's reader takes.
    if (KovaStateChunk::unwrap (saved.getData(), (int) saved.getSize()) == nullptr
        || processor.createStateXml()->toString().getNumBytesAsUTF8() > 4 * 1024 * 1024)
    {
        std::fputs ("A saved state is past what the readers take\n", stderr);
        std::abort();
    }

    restoreState (processor, saved);

    if (saveState (processor) != saved)
    {
        std::fputs ("A saved state did not restore to itself\n", stderr);
        std::abort();
    }

    return 0;
}

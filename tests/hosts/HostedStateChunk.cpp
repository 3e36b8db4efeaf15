#include "HostedStateChunk.h"

#include <cstring>
#include <optional>

namespace
{
    constexpr char chunkMagic[] = { 'V', 'C', '2', '!' };
    constexpr int chunkHeaderSize = 8;

    /** Where the plug-in's chunk lies in bytes a format wraps around it. */
    struct ChunkPlace
    {
        size_t start = 0, size = 0;
    };

    std::optional<ChunkPlace> placeOfChunk (const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const char*> (bytes.getData());

        for (size_t i = 0; i + chunkHeaderSize <= bytes.getSize(); ++i)
        {
            if (std::memcmp (data + i, chunkMagic, sizeof (chunkMagic)) != 0)
                continue;

            const auto count = (size_t) juce::ByteOrder::littleEndianInt (data + i + 4);

            if (i + chunkHeaderSize + count <= bytes.getSize())
                return ChunkPlace { i, chunkHeaderSize + count };
        }

        return {};
    }

    juce::MemoryBlock spliced (const juce::MemoryBlock& bytes, ChunkPlace place, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock result (bytes);
        result.removeSection (place.start, place.size);
        result.insert (chunk.getData(), chunk.getSize(), place.start);
        return result;
    }

    //==============================================================================
    // VST3: JUCE's host keeps the component's state as base64 text in an XML document.
    juce::XmlElement* componentElement (juce::XmlElement& document)
    {
        return document.getChildByName ("IComponent");
    }

    juce::MemoryBlock decodedText (const juce::String& text)
    {
        juce::MemoryBlock bytes;
        return bytes.fromBase64Encoding (text) ? bytes : juce::MemoryBlock();
    }

    juce::MemoryBlock swapVst3Chunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock* replacement)
    {
        const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = document != nullptr ? componentElement (*document) : nullptr;

        if (component == nullptr)
            return {};

        const auto bytes = decodedText (component->getAllSubText());
        const auto place = placeOfChunk (bytes);

        if (! place)
            return {};

        if (replacement == nullptr)
            return { bytes.begin() + place->start, place->size };

        component->deleteAllTextElements();
        component->addTextElement (spliced (bytes, *place, *replacement).toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*document, result);
        return result;
    }

    //==============================================================================
    // LV2: JUCE's host keeps the state as Turtle text; the plug-in's state is a base64 literal.
    std::optional<juce::Range<int>> placeOfStateLiteral (const juce::String& turtle)
    {
        const auto key = turtle.indexOf ("StateString");
        const auto open = key < 0 ? -1 : turtle.indexOfChar (key, '"');

        if (open < 0)
            return {};

        auto start = open;

        while (turtle[start] == '"')
            ++start;

        const auto end = turtle.indexOfChar (start, '"');
        return end < 0 ? std::nullopt : std::optional<juce::Range<int>> ({ start, end });
    }

    juce::MemoryBlock swapLv2Chunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock* replacement)
    {
        const auto turtle = hostState.toString();
        const auto literal = placeOfStateLiteral (turtle);

        if (! literal)
            return {};

        const auto bytes = decodedText (turtle.substring (literal->getStart(), literal->getEnd()));
        const auto place = placeOfChunk (bytes);

        if (! place)
            return {};

        if (replacement == nullptr)
            return { bytes.begin() + place->start, place->size };

        const auto text = turtle.replaceSection (literal->getStart(), literal->getLength(),
                                                 spliced (bytes, *place, *replacement).toBase64Encoding());
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    juce::MemoryBlock swapChunk (HostedFormat format, const juce::MemoryBlock& hostState, const juce::MemoryBlock* replacement)
    {
        return format == HostedFormat::vst3 ? swapVst3Chunk (hostState, replacement)
                                            : swapLv2Chunk (hostState, replacement);
    }
}

juce::MemoryBlock findPluginChunk (HostedFormat format, const juce::MemoryBlock& hostState)
{
    return swapChunk (format, hostState, nullptr);
}

juce::MemoryBlock replacePluginChunk (HostedFormat format, const juce::MemoryBlock& hostState,
                                      const juce::MemoryBlock& chunk)
{
    return swapChunk (format, hostState, &chunk);
}

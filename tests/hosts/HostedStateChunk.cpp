/*
 * Digs the plug-in's state chunk out of the state a JUCE host saved, or puts another in its place.
 * The way in has three steps: the base64 text is found in the host's XML or Turtle, decoded to
 * bytes, and searched for the chunk's header; a replacement takes the same steps and then encodes
 * the bytes and writes the text back. A step that finds nothing returns an empty value, which the
 * later steps pass on. Nothing is shared between calls, and the caller's host state is left
 * unchanged.
 */
#include "HostedStateChunk.h"

#include <cstring>
#include <optional>

namespace
{
    constexpr char chunkMagic[] = { 'V', 'C', '2', '!' };
    // The four magic bytes and a four-byte little-endian count of the bytes that follow the
    // header.
    constexpr int chunkHeaderSize = 8;

    /** Where the plug-in's chunk lies in bytes a format wraps around it. */
    struct ChunkPlace
    {
        size_t start = 0, size = 0;
    };

    // Takes the first magic whose count fits in the bytes; a chance match with too large a count
    // is passed over and the search goes on.
    std::optional<ChunkPlace> placeOfChunk (const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const char*> (bytes.getData());

        // Added on the left rather than subtracted from getSize(), which is unsigned and would
        // wrap for fewer than 8 bytes.
        for (size_t i = 0; i + chunkHeaderSize <= bytes.getSize(); ++i)
        {
            if (std::memcmp (data + i, chunkMagic, sizeof (chunkMagic)) != 0)
                continue;

            const auto count = (size_t) juce::ByteOrder::littleEndianInt (data + i + 4);

            // The place covers the header too: a magic at 12 with a count of 100 needs 120 bytes
            // and gives start 12, size 108.
            if (i + chunkHeaderSize + count <= bytes.getSize())
                return ChunkPlace { i, chunkHeaderSize + count };
        }

        return {};
    }

    juce::MemoryBlock spliced (const juce::MemoryBlock& bytes, ChunkPlace place, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock result (bytes);
        // Removing first keeps place.start valid for the insert, so the new chunk may have another
        // length.
        result.removeSection (place.start, place.size);
        result.insert (chunk.getData(), chunk.getSize(), place.start);
        return result;
    }

    juce::MemoryBlock decodedText (const juce::String& text)
    {
        juce::MemoryBlock bytes;
        return bytes.fromBase64Encoding (text) ? bytes : juce::MemoryBlock();
    }

    //==============================================================================
    // VST3: JUCE's host keeps the component's state as base64 text in an XML document.
    std::unique_ptr<juce::XmlElement> vst3Document (const juce::MemoryBlock& hostState)
    {
        return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    }

    // The element belongs to the document, so callers must keep the document alive while they use
    // it.
    juce::XmlElement* componentElement (juce::XmlElement* document)
    {
        return document != nullptr ? document->getChildByName ("IComponent") : nullptr;
    }

    juce::String findVst3Text (const juce::MemoryBlock& hostState)
    {
        const auto document = vst3Document (hostState);
        const auto* component = componentElement (document.get());
        return component != nullptr ? component->getAllSubText() : juce::String();
    }

    juce::MemoryBlock replaceVst3Text (const juce::MemoryBlock& hostState, const juce::String& text)
    {
        const auto document = vst3Document (hostState);
        auto* component = componentElement (document.get());

        if (component == nullptr)
            return {};

        // addTextElement appends, so old text left here would run together with the new in
        // getAllSubText().
        component->deleteAllTextElements();
        component->addTextElement (text);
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

        // Turtle may quote a string with one mark or three: with """ at 22 to 24, start becomes
        // 25.
        auto start = open;

        while (turtle[start] == '"')
            ++start;

        // Base64 has no quote marks, so the next one ends the literal.
        const auto end = turtle.indexOfChar (start, '"');
        return end < 0 ? std::nullopt : std::optional<juce::Range<int>> ({ start, end });
    }

    juce::String findLv2Text (const juce::MemoryBlock& hostState)
    {
        const auto turtle = hostState.toString();
        const auto literal = placeOfStateLiteral (turtle);
        return literal ? turtle.substring (literal->getStart(), literal->getEnd()) : juce::String();
    }

    juce::MemoryBlock replaceLv2Text (const juce::MemoryBlock& hostState, const juce::String& text)
    {
        const auto turtle = hostState.toString();
        const auto literal = placeOfStateLiteral (turtle);

        if (! literal)
            return {};

        // The range counts characters, not bytes, so the edit is made on the String and only its
        // result turned into UTF-8.
        const auto changed = turtle.replaceSection (literal->getStart(), literal->getLength(), text);
        return { changed.toRawUTF8(), changed.getNumBytesAsUTF8() };
    }
}

juce::String findStateText (HostedFormat format, const juce::MemoryBlock& hostState)
{
    return format == HostedFormat::vst3 ? findVst3Text (hostState) : findLv2Text (hostState);
}

juce::MemoryBlock replaceStateText (HostedFormat format, const juce::MemoryBlock& hostState, const juce::String& text)
{
    return format == HostedFormat::vst3 ? replaceVst3Text (hostState, text) : replaceLv2Text (hostState, text);
}

juce::MemoryBlock findPluginChunk (HostedFormat format, const juce::MemoryBlock& hostState)
{
    return findChunkWithin (decodedText (findStateText (format, hostState)));
}

juce::MemoryBlock replacePluginChunk (HostedFormat format, const juce::MemoryBlock& hostState,
                                      const juce::MemoryBlock& chunk)
{
    const auto bytes = replaceChunkWithin (decodedText (findStateText (format, hostState)), chunk);
    // Without the check, a failed search would overwrite the host's text with an encoded empty
    // block.
    return bytes.isEmpty() ? juce::MemoryBlock() : replaceStateText (format, hostState, bytes.toBase64Encoding());
}

juce::MemoryBlock findChunkWithin (const juce::MemoryBlock& bytes)
{
    const auto place = placeOfChunk (bytes);
    return place ? juce::MemoryBlock (bytes.begin() + place->start, place->size) : juce::MemoryBlock();
}

juce::MemoryBlock replaceChunkWithin (const juce::MemoryBlock& bytes, const juce::MemoryBlock& chunk)
{
    const auto place = placeOfChunk (bytes);
    return place ? spliced (bytes, *place, chunk) : juce::MemoryBlock();
}

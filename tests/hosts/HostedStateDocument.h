#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/** The plug-in's state chunk as the formats carry it: its state document in JUCE's binary XML
    form (the "VC2!" magic, the byte count and the text). */
namespace HostedStateDocument
{
    /** The document in a chunk, or nullptr when it holds none. */
    inline std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& chunk)
    {
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    inline juce::MemoryBlock write (const juce::XmlElement& document)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        return chunk;
    }

    /** A number the document holds under name, or none. */
    inline std::optional<double> readNumber (const juce::MemoryBlock& chunk, const juce::String& name)
    {
        const auto document = read (chunk);

        if (document == nullptr || ! document->hasAttribute (name))
            return std::nullopt;

        return document->getDoubleAttribute (name);
    }

    /** A chunk as a VST 2.4 host keeps it, and back. */
    inline juce::MemoryBlock fromBytes (const std::vector<char>& bytes) { return { bytes.data(), bytes.size() }; }

    inline std::vector<char> toBytes (const juce::MemoryBlock& chunk)
    {
        const auto* bytes = static_cast<const char*> (chunk.getData());
        return { bytes, bytes + chunk.getSize() };
    }

    /** The LV2 state string: the chunk in MemoryBlock::toBase64Encoding's form. */
    inline std::string toLv2String (const juce::MemoryBlock& chunk)
    {
        return chunk.toBase64Encoding().toStdString();
    }

    inline juce::MemoryBlock fromLv2String (const std::string& stateString)
    {
        juce::MemoryBlock chunk;
        return chunk.fromBase64Encoding (stateString) ? chunk : juce::MemoryBlock();
    }
}

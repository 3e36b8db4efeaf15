#include "core/KovaStateChunk.h"

#include "core/KovaTextGate.h"

#include <cstring>

namespace
{
    constexpr int headerSize = 8;
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::parseText (const juce::String& text)
{
    return KovaTextGate::parseXml (text);
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::unwrap (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (count <= 0)
        return {};

    // A zero-terminated copy: the framework's UTF-8 decoder reads past a sequence cut off at the
    // end of its buffer, and the text itself ends at the first zero byte. Text past the cap is
    // refused whole rather than cut, which would restore half a state.
    const auto length = (size_t) juce::jmin ((int) count, sizeInBytes - headerSize);

    if (length > (size_t) maxTextBytes)
        return {};

    juce::MemoryBlock copy (length + 1, true);
    copy.copyFrom (bytes + headerSize, 0, length);

    const auto* text = static_cast<const char*> (copy.getData());

    if (const auto decoded = KovaTextGate::decodeUtf8 (text, std::strlen (text)))
        return parseText (*decoded);

    return {};
}

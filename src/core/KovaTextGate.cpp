#include "core/KovaTextGate.h"

#include "core/KovaXmlReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    bool isContinuation (unsigned char c) noexcept { return (c & 0xc0) == 0x80; }

    /** The length of the strict UTF-8 sequence at p (at most end - p bytes), or 0 when there is
        none. The second byte's range excludes overlong forms (E0, F0), surrogates (ED) and code
        points past U+10FFFF (F4); C0, C1 and F5..FF never start a sequence. */
    size_t sequenceLength (const unsigned char* p, const unsigned char* end) noexcept
    {
        const auto lead = p[0];

        if (lead >= 0x01 && lead <= 0x7f)
            return 1;

        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)      length = 2;
        else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
        else if (lead == 0xed)                 { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef) length = 3;
        else if (lead == 0xf0)                 { length = 4; low = 0x90; }
        else if (lead == 0xf4)                 { length = 4; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
        else                                   return 0;

        if ((size_t) (end - p) < length || p[1] < low || p[1] > high)
            return 0;

        for (size_t i = 2; i < length; ++i)
            if (! isContinuation (p[i]))
                return 0;

        return length;
    }

    /** Closes the descriptor when it goes out of scope. */
    struct FileDescriptor
    {
        explicit FileDescriptor (int fdIn) noexcept : fd (fdIn) {}
        ~FileDescriptor() { if (fd >= 0) ::close (fd); }
        FileDescriptor (const FileDescriptor&) = delete;
        FileDescriptor& operator= (const FileDescriptor&) = delete;

        const int fd;
    };
}

bool KovaTextGate::isStrictUtf8 (const char* data, size_t size) noexcept
{
    if (data == nullptr)
        return size == 0;

    const auto* p = reinterpret_cast<const unsigned char*> (data);
    const auto* end = p + size;

    while (p < end)
    {
        const auto length = sequenceLength (p, end);

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}

std::optional<juce::String> KovaTextGate::decodeUtf8 (const void* data, size_t size, const Limits& limits)
{
    const auto* text = static_cast<const char*> (data);

    if (text != nullptr && size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    if (text == nullptr || size == 0 || size > limits.maxBytes || ! isStrictUtf8 (text, size))
        return std::nullopt;

    return juce::String::fromUTF8 (text, (int) size);
}

std::unique_ptr<juce::XmlElement> KovaTextGate::parseXml (const juce::String& text, const KovaXmlNames& names,
                                                          const Limits& limits)
{
    // A String holds whatever bytes it was made from (a clipboard, a file, a host): check those.
    const auto* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();

    if (size == 0 || size > limits.maxBytes || ! isStrictUtf8 (utf8, size))
        return {};

    return KovaXmlReader::parse (utf8, size, names, limits);
}

std::unique_ptr<juce::XmlElement> KovaTextGate::readXmlFile (const juce::File& file, const KovaXmlNames& names,
                                                             const Limits& limits)
{
    if (const auto bytes = readRegularFile (file, (juce::int64) limits.maxBytes))
        if (const auto text = decodeUtf8 (bytes->getData(), bytes->getSize(), limits))
            return parseXml (*text, names, limits);

    return {};
}

bool KovaTextGate::isRegularFile (const juce::File& file)
{
    struct stat info {};
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

namespace
{
    enum class Oversize { refuse, keepStart };

    std::optional<juce::MemoryBlock> readRegular (const juce::File& file, juce::int64 maxBytes, Oversize oversize)
    {
        if (file == juce::File() || maxBytes < 0)
            return std::nullopt;

        // Opening without blocking: a FIFO in the file's place would wait for a writer. The type
        // is then checked on what was opened, so a file swapped after a check cannot slip through.
        const FileDescriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};

        if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode))
            return std::nullopt;

        const auto found = (juce::int64) info.st_size;

        if (found > maxBytes && oversize == Oversize::refuse)
            return std::nullopt;

        // One byte past what is wanted: a whole file that grows while it is read is refused, not cut.
        const auto wanted = juce::jmin (found, maxBytes);
        juce::MemoryBlock bytes ((size_t) wanted + (oversize == Oversize::refuse ? 1 : 0));
        size_t total = 0;

        while (total < bytes.getSize())
        {
            const auto got = ::read (in.fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
                return std::nullopt;

            if (got == 0)
                break;

            total += (size_t) got;
        }

        if (oversize == Oversize::refuse && (juce::int64) total > wanted)
            return std::nullopt;

        bytes.setSize (total);
        return bytes;
    }
}

std::optional<juce::MemoryBlock> KovaTextGate::readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    return readRegular (file, maxBytes, Oversize::refuse);
}

std::optional<juce::MemoryBlock> KovaTextGate::readRegularFileStart (const juce::File& file, juce::int64 maxBytes)
{
    return readRegular (file, maxBytes, Oversize::keepStart);
}

/*
 * Builds preset archives in memory, so a reader can be tested without preset files on disk. Text
 * becomes UTF-8 bytes, bytes become a deflated zip entry, and hostileArchives collects the damaged
 * or disallowed results under labels. Large entries come from BlankStream, which the zip builder
 * reads as it writes. A false size is put in last, by patching the headers of a finished archive.
 */
#pragma once

#include <juce_core/juce_core.h>

#include "support/HostileText.h"

#include <vector>

/** Preset archives built in memory, good and hostile, for the preset reader's tests. */
namespace PresetArchiveFixtures
{
    /** Endless blanks, as a stream of a given length that holds nothing in memory. */
    class BlankStream : public juce::InputStream
    {
    public:
        /* The length must not be negative, since it is the upper limit setPosition clamps to. */
        explicit BlankStream (juce::int64 lengthInBytes) : length (lengthInBytes) {}

        juce::int64 getTotalLength() override { return length; }
        bool isExhausted() override { return position >= length; }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64 newPosition) override
        {
            /* Clamped so that length - position, which read relies on, never goes negative: in a
               stream of 100 bytes, 150 becomes 100 and -5 becomes 0. */
            position = juce::jlimit ((juce::int64) 0, length, newPosition);
            return true;
        }

        int read (void* destBuffer, int maxBytesToRead) override
        {
            /* The cast to int cannot overflow, as the result is at most maxBytesToRead. With 10
               bytes left and 4096 asked for, n is 10; at the end it is 0. */
            const auto n = (int) juce::jmin ((juce::int64) maxBytesToRead, length - position);
            std::memset (destBuffer, ' ', (size_t) n);
            position += n;
            return n;
        }

    private:
        juce::int64 length, position = 0;
    };

    /** An archive holding the given entries, each deflated. */
    inline juce::MemoryBlock archiveOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
    {
        juce::ZipFile::Builder builder;

        /* The builder owns each stream and reads it only in writeToStream; the flag true gives the
           stream its own copy of the bytes. Level 1 deflates lightly, where 0 would store. */
        for (const auto& [name, bytes] : entries)
            builder.addEntry (new juce::MemoryInputStream (bytes, true), 1, name, juce::Time::getCurrentTime());

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock bytesOf (const juce::String& text)
    {
        /* The count leaves out the terminating null, so the entry ends with the text's last
           character. */
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    inline juce::MemoryBlock archiveOfText (const juce::String& entryName, const juce::String& text)
    {
        return archiveOf ({ { entryName, bytesOf (text) } });
    }

    /** A small valid state document. */
    inline juce::String validText (const juce::String& presetName = "Fixture")
    {
        /* presetName goes in unescaped, so it must hold no quote, ampersand or less-than sign if
           the document is to stay well formed. */
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KOVASTRATA2FREE presetName=\"" + presetName
               + "\" seq_gate=\"0.25\"/>\r\n";
    }

    /** One entry of the given length of blanks, deflated. */
    inline juce::MemoryBlock archiveOfBlanks (const juce::String& entryName, juce::int64 length)
    {
        juce::ZipFile::Builder builder;
        builder.addEntry (new BlankStream (length), 1, entryName, juce::Time::getCurrentTime());
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    /** Writes a 32-bit little-endian size into every local and central header of archive: the
        uncompressed size at offset 22 of "PK\3\4" and 24 of "PK\1\2". */
    inline void understateSizes (juce::MemoryBlock& archive, juce::uint32 size)
    {
        auto* data = static_cast<char*> (archive.getData());
        const auto put = [size] (char* at)
        {
            /* Lowest byte first: 100 is written as 100, 0, 0, 0 and 300 as 44, 1, 0, 0. */
            for (int b = 0; b < 4; ++b)
                at[b] = (char) ((size >> (8 * b)) & 0xff);
        };

        /* Stopping 30 bytes short keeps both writes, which end at i + 25 and i + 27, inside the
           block. Adding to i, not subtracting from the unsigned size, avoids wrapping round when
           the block is shorter than 30 bytes. */
        for (size_t i = 0; i + 30 < archive.getSize(); ++i)
        {
            if (data[i] != 'P' || data[i + 1] != 'K')
                continue;

            if (data[i + 2] == 3 && data[i + 3] == 4)
                put (data + i + 22);
            else if (data[i + 2] == 1 && data[i + 3] == 2)
                put (data + i + 24);
        }
    }

    struct HostileCase
    {
        /* Not owned: it must point to text that outlives the case, as a string literal does. */
        const char* name;
        juce::MemoryBlock archive;
    };

    /** Every kind of archive the reader refuses, named for test output. */
    inline std::vector<HostileCase> hostileArchives()
    {
        const auto good = archiveOfText ("Fixture.kovapreset", validText());

        std::vector<HostileCase> cases;
        /* Half the bytes lose the end of the archive, where a zip keeps its central directory. */
        cases.push_back ({ "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) });
        cases.push_back ({ "not a zip", bytesOf ("this is no archive at all, only text") });
        cases.push_back ({ "empty archive", archiveOf ({}) });

        /* The document is valid in each of these, so only the entry's name can be the reason to
           refuse it. */
        for (const auto* entryName : { "../x.kovapreset", "/x.kovapreset", "sub/x.kovapreset", "x.txt", ".kovapreset" })
            cases.push_back ({ entryName, archiveOfText (entryName, validText()) });

        cases.push_back ({ "200 MB of blanks", archiveOfBlanks ("Fixture.kovapreset", 200 * 1024 * 1024) });

        /* Unpacks to 6291456 bytes while its headers claim 100. */
        auto understated = archiveOfBlanks ("Fixture.kovapreset", 6 * 1024 * 1024);
        understateSizes (understated, 100);
        cases.push_back ({ "understated size", std::move (understated) });

        /* b expands to four copies of a, only 16 characters, so this case turns on the entities
           themselves and not on their size. */
        cases.push_back ({ "nested entities",
                           archiveOfText ("Fixture.kovapreset",
                                          "<?xml version=\"1.0\"?><!DOCTYPE KOVASTRATA2FREE [<!ENTITY a \"aaaa\">"
                                          "<!ENTITY b \"&a;&a;&a;&a;\">]><KOVASTRATA2FREE presetName=\"&b;\"/>") });

        juce::String deep;

        for (int i = 0; i < 10000; ++i)
            deep << "<a>";

        cases.push_back ({ "nesting 10000 deep", archiveOfText ("Fixture.kovapreset", "<KOVASTRATA2FREE>" + deep) });
        cases.push_back ({ "root OTHER", archiveOfText ("Fixture.kovapreset", "<OTHER presetName=\"x\"/>") });

        /* The bytes go in directly, without a juce::String between that could alter them. */
        for (const auto& hostile : HostileText::documents ("KOVASTRATA2FREE"))
            cases.push_back ({ hostile.name, archiveOf ({ { "Fixture.kovapreset", juce::MemoryBlock (hostile.text.data(), hostile.text.size()) } }) });

        auto badUtf8 = bytesOf ("<KOVASTRATA2FREE presetName=\"x");
        badUtf8.append ("\xc3\x28\"/>", 4);
        cases.push_back ({ "bad UTF-8", archiveOf ({ { "Fixture.kovapreset", badUtf8 } }) });
        return cases;
    }

    /** validText in UTF-16 little-endian with its byte-order mark. */
    inline juce::MemoryBlock utf16Archive (const juce::String& presetName)
    {
        juce::MemoryOutputStream text;
        text.writeByte ((char) 0xff);
        text.writeByte ((char) 0xfe);

        /* The declaration is changed to match the encoding. Each character is written as one
           16-bit unit, so presetName must stay within U+FFFF. */
        for (auto c : validText (presetName).replace ("UTF-8", "UTF-16"))
            text.writeShort ((short) c);

        return archiveOf ({ { presetName + ".kovapreset", text.getMemoryBlock() } });
    }
}

#include "core/PresetArchive.h"

#include "core/KovaStateChunk.h"
#include "core/KovaTextGate.h"
#include "core/PresetFiles.h"

#include <cerrno>


namespace
{
    // Level 1: presets are small and saved often; speed matters more than the last few bytes.
    constexpr int compressionLevel = 1;

    /** At most limit + 1 bytes of stream: one more than the limit tells that it was passed. */
    juce::MemoryBlock readAtMost (juce::InputStream& stream, juce::int64 limit)
    {
        juce::MemoryBlock data;
        juce::MemoryOutputStream out (data, false);
        out.writeFromInputStream (stream, limit + 1);
        out.flush();
        return data;
    }

    /** The entry to read: the one named after the archive, so that a preset whose archive was
        renamed still loads from its first entry. -1 when there is none. */
    int chooseEntry (const juce::ZipFile& archive, const juce::String& archiveName)
    {
        if (archive.getNumEntries() <= 0)
            return -1;

        const auto named = PresetFiles::findZipEntry (archive, archiveName + PresetFiles::presetExtension);
        return named >= 0 ? named : 0;
    }

    /** The state document of an archive in memory, read as readFromData describes. */
    std::unique_ptr<juce::XmlElement> readArchive (const juce::MemoryBlock& archiveData, const juce::String& archiveName)
    {
        if (archiveData.isEmpty() || (juce::int64) archiveData.getSize() > PresetArchive::maxArchiveBytes)
            return {};

        juce::MemoryInputStream archiveStream (archiveData, false);
        juce::ZipFile archive (archiveStream);

        const auto index = chooseEntry (archive, archiveName);
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr || ! PresetArchive::isSafeEntryName (entry->filename)
            || entry->uncompressedSize > PresetArchive::maxEntryBytes)
            return {};

        const std::unique_ptr<juce::InputStream> entryStream (archive.createStreamForEntry (index));

        if (entryStream == nullptr)
            return {};

        // The size in the header may lie: read one byte past the cap at most.
        const auto bytes = readAtMost (*entryStream, PresetArchive::maxEntryBytes);

        if ((juce::int64) bytes.getSize() > PresetArchive::maxEntryBytes)
            return {};

        const auto text = PresetArchive::decodeText (bytes);

        if (text.isEmpty())
            return {};

        auto xml = KovaStateChunk::parseText (text);

        if (xml == nullptr || ! xml->hasTagName (PresetArchive::stateRootTag))
            return {};

        return xml;
    }
}

FileReplace::Result PresetArchive::writeWholeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    return FileReplace::write (file, data);
}

juce::String PresetArchive::toPresetText (const juce::XmlElement& state)
{
    juce::MemoryOutputStream text;
    state.writeTo (text);
    return text.toString();
}

juce::MemoryBlock PresetArchive::buildArchive (const juce::XmlElement& state, const juce::String& entryName)
{
    juce::MemoryOutputStream textBytes;
    state.writeTo (textBytes);

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (textBytes.getMemoryBlock(), true), compressionLevel, entryName,
                      juce::Time::getCurrentTime());

    juce::MemoryOutputStream archive;

    if (! builder.writeToStream (archive, nullptr))
        return {};

    return archive.getMemoryBlock();
}

FileReplace::Result PresetArchive::write (const juce::XmlElement& state, const juce::File& zipFile,
                                          const juce::String& entryName, const FileWriter& writer)
{
    const auto archive = buildArchive (state, entryName);

    if (archive.isEmpty())
        return { EIO };

    return writer (zipFile, archive);
}

juce::String PresetArchive::entryNameFor (const juce::File& zipFile)
{
    return zipFile.getFileNameWithoutExtension() + PresetFiles::presetExtension;
}

bool PresetArchive::isSafeEntryName (const juce::String& entryName)
{
    // The entry is read by its index and its name never used as a path: every name the writer
    // makes of a file's name (":", "..", "\\" and a leading dot included) is taken. A file's name
    // holds no '/', so an entry with a folder part was not written by us.
    if (entryName.containsChar ('/'))
        return false;

    return entryName.endsWithIgnoreCase (PresetFiles::presetExtension)
           && entryName.length() > juce::String (PresetFiles::presetExtension).length();
}

juce::String PresetArchive::decodeText (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    const auto size = bytes.getSize();

    const auto isUtf16 = size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));

    if (isUtf16)
        return juce::String::createStringFromData (data, (int) size);

    // The gate skips a UTF-8 byte-order mark and refuses anything but strict UTF-8.
    return KovaTextGate::decodeUtf8 (data, size).value_or (juce::String());
}

std::unique_ptr<juce::XmlElement> PresetArchive::readFromData (const juce::MemoryBlock& archiveData,
                                                               const juce::String& archiveName)
{
    // A preset is picked from a menu: nothing may leave for the message loop as an exception.
    try
    {
        return readArchive (archiveData, archiveName);
    }
    catch (...)
    {
        return {};
    }
}

std::unique_ptr<juce::XmlElement> PresetArchive::read (const juce::File& zipFile)
{
    // Only a regular file is read: a FIFO in a preset's place would block the menu for good.
    if (const auto data = KovaTextGate::readRegularFile (zipFile, maxArchiveBytes))
        return readFromData (*data, zipFile.getFileNameWithoutExtension());

    return {};
}

#pragma once

#include <juce_core/juce_core.h>

#include "common/FileReplace.h"

#include <functional>

/** Packs a state document into a preset archive and unpacks it again.

    A preset is "<name>.zip" holding one deflated entry "<name>.kovapreset" with the document as
    XmlElement::writeTo writes it by default (UTF-8 header, CR LF lines wrapped at 60).

    Writing builds the whole archive in memory and replaces the target in one step through a
    temporary file of its own beside it (see FileReplace), so a failed write keeps the old preset
    and leaves no stray file, and two saves at once each land whole.
    Reading treats the archive as hostile (presets travel between users): it caps the archive and
    entry sizes, refuses entry names that could be paths, guards the text parse and checks the
    root, and never extracts anything to disk. [message thread] */
namespace PresetArchive
{
    /** The state document's root tag. */
    constexpr const char* stateRootTag = "KOVASTRATA2FREE";

    /** A preset is about 3 KB zipped: anything past these is not one of ours. */
    constexpr juce::int64 maxArchiveBytes = 4 * 1024 * 1024;
    constexpr juce::int64 maxEntryBytes = 4 * 1024 * 1024;

    /** Replaces file with all of data in one step, creating missing folders; the errno of a
        failure. */
    using FileWriter = std::function<FileReplace::Result (const juce::File& file, const juce::MemoryBlock& data)>;

    /** The real writer: FileReplace::write. */
    FileReplace::Result writeWholeFile (const juce::File& file, const juce::MemoryBlock& data);

    /** The document's text as a preset holds it. */
    juce::String toPresetText (const juce::XmlElement& state);

    /** The archive's bytes: one deflated entry entryName, dated now. Empty on failure. */
    juce::MemoryBlock buildArchive (const juce::XmlElement& state, const juce::String& entryName);

    /** Replaces zipFile with an archive of state whose entry is entryName, creating missing
        folders. On any failure the old file stays as it was and no other file remains; the result
        holds the errno (EIO when the archive itself could not be built). */
    FileReplace::Result write (const juce::XmlElement& state, const juce::File& zipFile, const juce::String& entryName,
                const FileWriter& writer = writeWholeFile);

    /** The entry name for a preset saved as zipFile: its name with ".kovapreset". */
    juce::String entryNameFor (const juce::File& zipFile);

    /** The state document in zipFile, or nullptr when the file is not a preset we trust. Only a
        regular file is opened: a FIFO, device or folder gives nullptr at once. Never throws. */
    std::unique_ptr<juce::XmlElement> read (const juce::File& zipFile);

    /** The same for an archive already in memory; archiveName picks the preferred entry. */
    std::unique_ptr<juce::XmlElement> readFromData (const juce::MemoryBlock& archiveData,
                                                    const juce::String& archiveName);

    /** True for a name the writer makes: a file's name (no '/') ending in ".kovapreset" in any
        case, with something before it. */
    bool isSafeEntryName (const juce::String& entryName);

    /** Text from bytes: UTF-16 with its byte-order mark, else UTF-8 (a leading mark skipped).
        Empty when the UTF-8 is not strict (see KovaTextGate) or holds a zero byte. */
    juce::String decodeText (const juce::MemoryBlock& bytes);
}

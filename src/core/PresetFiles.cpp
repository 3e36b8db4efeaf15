#include "core/PresetFiles.h"

bool PresetFiles::hasExtension (const juce::File& file, juce::StringRef extension)
{
    // JUCE compares extensions without regard to case, on every system.
    return extension.isNotEmpty() && file.hasFileExtension (extension);
}

juce::Array<juce::File> PresetFiles::findFiles (const juce::File& folder, juce::StringRef extension, bool recursive)
{
    juce::Array<juce::File> found;

    // A wildcard such as "*.zip" would match case-sensitively on Linux: take every file and
    // compare the extensions here.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*", juce::File::findFiles))
        if (hasExtension (entry.getFile(), extension))
            found.add (entry.getFile());

    found.sort();
    return found;
}

int PresetFiles::findZipEntry (const juce::ZipFile& archive, const juce::String& name)
{
    return archive.getIndexOfFileName (name, true);
}

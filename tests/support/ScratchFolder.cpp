/*
 * Creates temporary folders that are deleted with the objects owning them, and redirects the
 * process's home and temporary paths into one of them.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

ScratchFolder::ScratchFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("kova-scratch", {}, false))
{
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}

ScratchHome::ScratchHome()
{
    // mkdtemp replaces the six X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/kova-tests-XXXXXX";
    const char* made = mkdtemp (pattern);

    // Going on would leave the tests using the real home folder.
    if (made == nullptr)
        std::abort();

    root = made;

    // mkdir makes one level at a time, so /home has to come before /home/.config.
    for (const auto* sub : { "/home", "/home/.config", "/tmp" })
        mkdir ((root + sub).c_str(), 0700);

    setenv ("HOME", (root + "/home").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
    setenv ("TMPDIR", (root + "/tmp").c_str(), 1);
}

ScratchHome::~ScratchHome()
{
    juce::File (root).deleteRecursively();
}

juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

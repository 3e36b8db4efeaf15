#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

/** A folder no save can write into, for root too, whom permissions do not stop: for root one
    below a regular file (ENOTDIR), for anyone else a folder made read-only (EACCES). Either way
    the user is told "The folder cannot be written". Made inside scratch, which outlives it. */
class UnwritableFolder
{
public:
    explicit UnwritableFolder (const juce::File& scratch)
    {
        if (::geteuid() == 0)
        {
            const auto blocker = scratch.getChildFile ("blocked");
            blocker.replaceWithText ("a file where a folder would be");
            folder = blocker.getChildFile ("presets");
        }
        else
        {
            readOnly = scratch.getChildFile ("read-only");
            readOnly.createDirectory();
            ::chmod (readOnly.getFullPathName().toRawUTF8(), 0555);
            folder = readOnly;
        }
    }

    ~UnwritableFolder()
    {
        if (readOnly != juce::File())
            ::chmod (readOnly.getFullPathName().toRawUTF8(), 0755);
    }

    const juce::File& get() const noexcept { return folder; }

    /** A file's name with extension that takes more than the 255 bytes a name may have. */
    static juce::String overlongName (const juce::String& extension)
    {
        return juce::String::repeatedString ("n", 252) + extension;
    }

    /** The files a test picks for a save that must fail, each with what the user is told: name in
        this folder, and a name too long in writableFolder. */
    std::vector<std::pair<juce::File, juce::String>> failingSaves (const juce::File& writableFolder,
                                                                  const juce::String& name) const
    {
        return { { folder.getChildFile (name), "The folder cannot be written" },
                 { writableFolder.getChildFile (overlongName ({})), "The name is too long" } };
    }

private:
    juce::File folder, readOnly;

    JUCE_DECLARE_NON_COPYABLE (UnwritableFolder)
};

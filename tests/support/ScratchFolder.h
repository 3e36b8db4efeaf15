#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A folder that exists for the lifetime of the object and is deleted with it. */
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

/** The names of what folder holds, files and folders, hidden ones too, sorted. */
juce::StringArray namesIn (const juce::File& folder);

/** Points HOME, TMPDIR and the XDG folders of this process at fresh scratch folders, so that
    no test reads or writes the real home folder, for as long as it lives; then deletes them.
    Make one before JUCE is initialised. */
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();

private:
    std::string root;

    JUCE_DECLARE_NON_COPYABLE (ScratchHome)
};

#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A bounded walk of a preset folder tree: its sub-folders (hidden ones skipped) in name order
    ignoring case, each with its files of one extension, stopping at a depth, a number of folders
    and a number of directory entries read, whatever the links on disk. [any thread] */
namespace PresetFolderWalk
{
    /** How a link to a folder is taken. Every real folder is walked once, so a loop ends. */
    enum class Links
    {
        skip,       // not walked
        followAll,  // walked wherever it leads
        insideTree  // walked only when it leads to a folder inside the walked tree
    };

    struct Limits
    {
        int maxDepth = 8;         // levels of sub-folders below the walked folder
        int maxFolders = 1000;    // sub-folders walked
        int maxEntries = 100000;  // directory entries read, files and folders alike, hidden ones too
        Links links = Links::skip;
        juce::String extension;   // files with it (in any case) are collected; none when empty
        bool hiddenFilesBelowTop = false;  // hidden files of sub-folders are collected too
    };

    /** Which limits cut a walk short. */
    struct Stops
    {
        bool depth = false, folders = false, entries = false;

        bool any() const noexcept { return depth || folders || entries; }
    };

    struct Folder
    {
        juce::File file;
        std::vector<Folder> subFolders;  // by name ignoring case
        juce::Array<juce::File> files;   // hidden files left out (see Limits), by name ignoring case
    };

    struct Result
    {
        Folder root;
        Stops stops;
    };

    /** Walks the tree under folder within limits; an unreadable or missing folder gives an empty
        root. */
    Result walk (const juce::File& folder, const Limits& limits);
}

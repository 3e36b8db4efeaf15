/*
 * Walks a folder tree depth first and gathers its files and sub-folders within the caller's
 * limits. The top folder is resolved to its real path, then Walker reads one directory at a time,
 * sorts what it found and enters each sub-folder whose real path is new. The visited set, the two
 * counters and the stops are shared by the whole recursion, so the folder and entry limits hold
 * for the tree, not for each folder.
 */
#include "gui/kit/PresetFolderWalk.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{
    using namespace PresetFolderWalk;

    /** By path ignoring case, as users expect; ties by exact path, so the order is stable. */
    void sortIgnoringCase (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            const auto byCase = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
            return byCase != 0 ? byCase < 0 : a.getFullPathName() < b.getFullPathName();
        });
    }

    /** Where a path leads, links resolved; empty when it cannot be resolved. */
    juce::String resolvedPath (const juce::File& file)
    {
        // realpath needs room for PATH_MAX bytes and fails on a path that doesn't exist, such as a
        // broken link's target.
        char resolved[PATH_MAX];

        if (realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr)
            return juce::String::fromUTF8 (resolved);

        return {};
    }

    juce::String childPath (const juce::String& parent, const juce::String& name)
    {
        return parent.endsWithChar ('/') ? parent + name : parent + "/" + name;
    }

    bool isInside (const juce::String& path, const juce::String& tree)
    {
        // Compared with a closing slash, so /a/presets2 isn't taken to be inside /a/presets.
        return path == tree || path.startsWith (childPath (tree, {}));
    }

    class Walker
    {
    public:
        Walker (const Limits& l, const juce::String& treeRealPath) : limits (l), tree (treeRealPath)
        {
            // The top folder counts as visited from the start, so a link back to it is passed
            // over.
            visited.insert (tree);
        }

        void walk (Folder& folder, const juce::String& realPath, int depth)
        {
            auto subFolders = read (folder, depth);
            sortIgnoringCase (subFolders);

            for (const auto& sub : subFolders)
            {
                // Set by the read above or by a deeper walk; what was gathered so far stays in the
                // result.
                if (stops.entries)
                    return;

                const auto real = realPathOf (sub, realPath);

                // Tested before the limits, so a broken link or a repeated folder isn't reported
                // as cut off.
                if (real.isEmpty() || visited.count (real) > 0)
                    continue;

                // With maxDepth 2, folders at depth 1 and 2 are walked, and a new one found inside
                // depth 2 sets stops.depth.
                if (depth >= limits.maxDepth || walkedFolders >= limits.maxFolders)
                {
                    (depth >= limits.maxDepth ? stops.depth : stops.folders) = true;
                    break;
                }

                // Must come before the recursion, or a link inside this folder leading back to it
                // would be followed.
                visited.insert (real);
                ++walkedFolders;
                folder.subFolders.push_back ({ sub, {}, {} });
                // The recursion appends only to the child's own subFolders, so the reference from
                // back() stays valid throughout.
                walk (folder.subFolders.back(), real, depth + 1);
            }
        }

        Stops stops;

    private:
        /** Collects folder's files; returns its sub-folders, hidden ones left out. The entries'
            types come from the directory itself: only a link is looked up, where it leads. Hidden
            entries count as read: a folder of dot-files costs as much as any other. */
        juce::Array<juce::File> read (Folder& folder, int depth)
        {
            const auto withHiddenFiles = limits.hiddenFilesBelowTop && depth > 0;
            juce::Array<juce::File> subFolders;
            const auto path = folder.file.getFullPathName();
            std::error_code error;

            // A folder that can't be opened skips the loop; an error part way ends it and keeps
            // the entries read so far.
            for (std::filesystem::directory_iterator it (path.toStdString(), error), end; ! error && it != end;
                 it.increment (error))
            {
                // With a limit of 3 the fourth entry sets the stop, so a tree of exactly 3 is not
                // reported as cut short.
                if (++readEntries > limits.maxEntries)
                {
                    stops.entries = true;
                    break;
                }

                const auto name = juce::String::fromUTF8 (it->path().filename().c_str());
                const auto hidden = name.startsWithChar ('.');

                if (hidden && ! withHiddenFiles)
                    continue;

                std::error_code typeError;
                const juce::File entry (childPath (path, name));

                // This follows links, so a link to a folder lands among the sub-folders, and
                // realPathOf decides later whether it is walked.
                if (it->is_directory (typeError))
                {
                    if (! hidden)
                        subFolders.add (entry);
                }
                else if (limits.extension.isNotEmpty() && entry.hasFileExtension (limits.extension))
                {
                    folder.files.add (entry);
                }
            }

            sortIgnoringCase (folder.files);
            return subFolders;
        }

        /** The real path of sub-folder sub of the folder at parentReal, or empty when it is not walked. */
        juce::String realPathOf (const juce::File& sub, const juce::String& parentReal) const
        {
            // An ordinary folder's real path follows from its parent's, so only links need
            // realpath.
            if (! sub.isSymbolicLink())
                return childPath (parentReal, sub.getFileName());

            if (limits.links == Links::skip)
                return {};

            const auto real = resolvedPath (sub);
            return limits.links == Links::insideTree && ! isInside (real, tree) ? juce::String() : real;
        }

        // Held by reference, so the limits must outlive the walker.
        const Limits& limits;
        const juce::String tree;
        std::set<juce::String> visited;
        int walkedFolders = 0, readEntries = 0;
    };
}

PresetFolderWalk::Result PresetFolderWalk::walk (const juce::File& folder, const Limits& limits)
{
    Result result;
    result.root.file = folder;
    const auto real = resolvedPath (folder);

    if (real.isEmpty() || ! folder.isDirectory())
        return result;

    Walker walker (limits, real);
    walker.walk (result.root, real, 0);
    result.stops = walker.stops;
    return result;
}

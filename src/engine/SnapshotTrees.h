#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The snapshot tree shared by the per-snapshot parameter sets: one child "snap" + N (1-based)
    per snapshot that differs from the default, holding the snapshot's properties.
    [message thread, or the host's thread during a state save or restore] */
namespace SnapshotTrees
{
    /** Rebuilds tree from the first count snapshots; each snapshot writes itself with writeToTree. */
    template <typename SnapshotArray>
    void save (const SnapshotArray& snapshots, int count, juce::ValueTree& tree, const juce::ValueTree& defaultTree)
    {
        tree.removeAllChildren (nullptr);
        juce::ValueTree scratch (defaultTree.getType());

        for (int i = 0; i < count; ++i)
        {
            snapshots[(size_t) i].writeToTree (scratch);

            if (! scratch.isEquivalentTo (defaultTree))
            {
                juce::ValueTree child ("snap" + juce::String (i + 1));
                child.copyPropertiesFrom (scratch, nullptr);
                tree.appendChild (child, nullptr);
            }
        }
    }

    /** Reads every snapshot from its child of tree, or from the default tree where the child is
        missing; an invalid tree changes nothing. readOne (snapshot, childOrDefault) reads one. */
    template <typename SnapshotArray, typename ReadOne>
    void load (SnapshotArray& snapshots, const juce::ValueTree& tree, const juce::ValueTree& defaultTree, ReadOne&& readOne)
    {
        if (! tree.isValid())
            return;

        for (size_t i = 0; i < snapshots.size(); ++i)
        {
            const auto child = tree.getChildWithName ("snap" + juce::String ((int) i + 1));
            readOne (snapshots[i], child.isValid() ? child : defaultTree);
        }
    }
}

#pragma once

#include "common/ModSourceBuffer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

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

    // Saved states are untrusted: a modulation source outside 0..12 is limited to it (it indexes
    // the modulation buffer); a depth is limited to -1..1, and one that is not finite reads 0.

    /** The modulation source stored under key, limited to 0..ModSourceBuffer::numChannels. */
    inline int readSource (const juce::ValueTree& tree, const juce::String& key)
    {
        return juce::jlimit (0, ModSourceBuffer::numChannels, tree.getProperty (key, 0).toString().getIntValue());
    }

    /** The modulation depth stored under key, limited to -1..1; 0 when missing or not finite. */
    inline float readDepth (const juce::ValueTree& tree, const juce::String& key)
    {
        const auto value = tree.getProperty (key, 0).toString().getDoubleValue();
        return (float) juce::jlimit (-1.0, 1.0, std::isfinite (value) ? value : 0.0);
    }
}

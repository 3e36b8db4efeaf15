#pragma once

#include "HostedStateDocument.h"

/** A state whose snapshots 1 and 6 hold different velocities, with snapshot 6 selected: selecting
    snapshot 1 shows in the velocity a save holds. The snapshots as the user numbers them, 1..12,
    are the parameter's 0..11. */
namespace TwoSnapshots
{
    constexpr int first = 5;             // "snapshot 6"
    constexpr int chosen = 0;            // "snapshot 1"
    constexpr double firstVelocity = 0.9;
    constexpr double chosenVelocity = 0.5;

    /** The chunk with its sequencer-control snapshots replaced by the two, and snapshot 6's
        values shown; empty when the chunk holds no state. */
    inline juce::MemoryBlock make (const juce::MemoryBlock& chunk)
    {
        auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return {};

        document->setAttribute ("snapshot_snap", first);
        document->setAttribute ("seq_velo", firstVelocity);

        auto* snapshots = document->getChildByName ("SeqCtrl_Snapshot");

        if (snapshots == nullptr)
            return {};

        snapshots->deleteAllChildElements();
        snapshots->createNewChildElement ("snap" + juce::String (chosen + 1))->setAttribute ("seq_velo", chosenVelocity);
        snapshots->createNewChildElement ("snap" + juce::String (first + 1))->setAttribute ("seq_velo", firstVelocity);
        return HostedStateDocument::write (*document);
    }
}

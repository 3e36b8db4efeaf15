#pragma once

#include "HostedStateDocument.h"
#include "core/ParameterTable.h"

#include <optional>

/** A state in which a host changes a sequencer-control value and a Hexa value from an older value
    to a newer one, and then sets them back to the older: snapshot 1 holds the older values and
    snapshot 2 the newer (the snapshots as the user numbers them, 1..12, are the parameter's
    0..11), or a restore of a document that holds one follows a restore of one that holds the
    other. A snapshot that lacks a value reads a fallback of its own. */
namespace OlderAndNewer
{
    constexpr int olderSnapshot = 0, newerSnapshot = 1;

    /** A parameter the host sets back, its values in its own units: the older, the newer and a
        third between them. */
    struct Parameter
    {
        const char* id;
        double older, newer, third;

        int index() const { return ParameterTable::shared().indexOf (id); }
        float normalised (double value) const { return ParameterTable::shared().getRange (index()).convertTo0to1 ((float) value); }
    };

    inline constexpr Parameter parameters[] { { "seq_velo", 0.2, 0.9, 0.55 }, { "hexa_pitch1", 3.0, 9.0, 6.0 } };

    inline const char* treeOf (const Parameter& parameter)
    {
        return juce::String (parameter.id).startsWith ("hexa_") ? "Hexa_Snapshot" : "SeqCtrl_Snapshot";
    }

    /** The chunk with the snapshot trees holding snapshot 1's older values and snapshot 2's
        newer (or, with inNewer, the values of that member), and with the snapshot selected and
        its values shown; empty when the chunk holds no state. */
    inline juce::MemoryBlock make (const juce::MemoryBlock& chunk, int selected, double Parameter::* inNewer = &Parameter::newer)
    {
        auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return {};

        for (const auto* treeName : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
        {
            auto* tree = document->getChildByName (treeName);

            if (tree == nullptr)
                return {};

            tree->deleteAllChildElements();
            tree->createNewChildElement ("snap" + juce::String (olderSnapshot + 1));
            tree->createNewChildElement ("snap" + juce::String (newerSnapshot + 1));
        }

        document->setAttribute ("snapshot_snap", selected);

        for (const auto& p : parameters)
        {
            auto* tree = document->getChildByName (treeOf (p));
            tree->getChildByName ("snap" + juce::String (olderSnapshot + 1))->setAttribute (p.id, p.older);
            tree->getChildByName ("snap" + juce::String (newerSnapshot + 1))->setAttribute (p.id, p.*inNewer);
            document->setAttribute (p.id, selected == olderSnapshot ? p.older : p.*inNewer);
        }

        return HostedStateDocument::write (*document);
    }

    /** What a saved state holds of a parameter: its own attribute (what plays), and what the
        selected snapshot stores. */
    struct Saved
    {
        std::optional<double> shown, stored;
    };

    inline Saved read (const juce::MemoryBlock& chunk, const Parameter& parameter)
    {
        const auto document = HostedStateDocument::read (chunk);
        Saved saved;

        if (document == nullptr)
            return saved;

        if (document->hasAttribute (parameter.id))
            saved.shown = document->getDoubleAttribute (parameter.id);

        const auto* tree = document->getChildByName (treeOf (parameter));
        const auto* snapshot = tree != nullptr ? tree->getChildByName ("snap" + juce::String (document->getIntAttribute ("snapshot_snap") + 1)) : nullptr;

        if (snapshot != nullptr && snapshot->hasAttribute (parameter.id))
            saved.stored = snapshot->getDoubleAttribute (parameter.id);

        return saved;
    }
}

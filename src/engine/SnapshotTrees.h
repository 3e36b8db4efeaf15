#pragma once

#include "common/ModSourceBuffer.h"
#include "common/ParamBindings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>
#include <vector>

/** The snapshot tree shared by the per-snapshot parameter sets: one child "snap" + N (1-based)
    per snapshot that differs from the default, holding the snapshot's properties.
    [message thread, or the host's thread during a state save or restore] */
namespace SnapshotTrees
{
    /** How a property is written. */
    enum class Stored
    {
        number,       /**< a double */
        integer,      /**< an int */
        boolean,      /**< a bool */
        numberFlag    /**< a flag as the double 1.0 or 0.0 */
    };

    /** How a property is read back, with its fallback when it is missing. */
    enum class Read
    {
        number,       /**< the text parsed as a number; the fallback when it is not finite */
        varNumber,    /**< the var's own conversion to double; the fallback when it is not finite */
        numberFlag,   /**< a flag: set when the text's number, in single precision, is above 0.5 */
        varFlag,      /**< a flag: the var's own conversion to bool */
        source,       /**< the atoi rules, limited to 0..ModSourceBuffer::numChannels */
        depth         /**< a number limited to -1..1, 0 when missing or not finite */
    };

    /** One property of a saved snapshot. The binding is the field in a snapshot: for a property
        named after a parameter id, the very binding the parameter dispatch stores through. */
    struct Property
    {
        juce::Identifier key;
        ParamBinding binding;
        Stored stored = Stored::number;
        Read read = Read::number;
        double fallback = 0.0;
    };

    using PropertyList = std::vector<Property>;

    /** Binds record's ids through the table that every record of its kind shares, and returns the
        saved snapshot's properties, shared as well. The first record of the kind builds both:
        bindAll () adds its ids, then makeProperties () names the properties after them. */
    template <typename Record, typename BindAll, typename MakeProperties>
    std::shared_ptr<const PropertyList> bindShared (Record& record, ParamBindings& bindings,
                                                    BindAll&& bindAll, MakeProperties&& makeProperties)
    {
        static ParamBindings::SharedTables<1> tables;
        static std::shared_ptr<const PropertyList> shared;   // written once, by the build, under the tables' lock

        bindings.buildShared (tables, 0, record, [&]
        {
            bindAll();
            shared = std::make_shared<const PropertyList> (makeProperties());
        });

        return shared;
    }

    /** The type of the child that holds snapshot index (0-based): "snap" + (index + 1). */
    inline juce::Identifier childType (int index)
    {
        return "snap" + juce::String (index + 1);
    }

    /** Sets the properties of snapshot on tree, in list order; nothing is written to an invalid tree. */
    void write (const PropertyList& properties, const void* snapshot, juce::ValueTree& tree);

    /** Reads every property into snapshot. The flags are stored last, so that they keep the values the
        tree holds rather than those that storing a source or a depth derives. */
    void read (const PropertyList& properties, void* snapshot, const juce::ValueTree& tree);

    /** The values of snapshot's properties in list order, as their bindings read them. */
    void capture (const PropertyList& properties, const void* snapshot, double* values) noexcept;

    /** True for a property that holds a flag: stored after the values, as storing a source or a
        depth derives the flags of its own. */
    bool isFlag (const Property& property) noexcept;

    /** Rebuilds tree from the first count snapshots; writeOne (snapshot, tree) writes one. */
    template <typename SnapshotArray, typename WriteOne>
    void save (const SnapshotArray& snapshots, int count, juce::ValueTree& tree, const juce::ValueTree& defaultTree, WriteOne&& writeOne)
    {
        tree.removeAllChildren (nullptr);
        juce::ValueTree scratch (defaultTree.getType());

        for (int i = 0; i < count; ++i)
        {
            writeOne (snapshots[(size_t) i], scratch);

            if (! scratch.isEquivalentTo (defaultTree))
            {
                juce::ValueTree child (childType (i));
                child.copyPropertiesFrom (scratch, nullptr);
                tree.appendChild (child, nullptr);
            }
        }
    }

    /** Gives snapshots made apart from a record (a restore's, read before it changes anything)
        their indices and the record's properties, so that they read as the record's own do. */
    template <typename SnapshotArray>
    void adopt (SnapshotArray& snapshots, const PropertyList* properties) noexcept
    {
        for (size_t i = 0; i < snapshots.size(); ++i)
        {
            snapshots[i].index = (int) i;
            snapshots[i].treeProperties = properties;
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
            const auto child = tree.getChildWithName (childType ((int) i));
            readOne (snapshots[i], child.isValid() ? child : defaultTree);
        }
    }

    // Saved states are untrusted: a modulation source outside 0..12 is limited to it (it indexes
    // the modulation buffer); a depth is limited to -1..1, and one that is not finite reads 0.

    /** The modulation source stored under key, limited to 0..ModSourceBuffer::numChannels. */
    inline int readSource (const juce::ValueTree& tree, const juce::Identifier& key)
    {
        return juce::jlimit (0, ModSourceBuffer::numChannels, tree.getProperty (key, 0).toString().getIntValue());
    }

    /** The modulation depth stored under key, limited to -1..1; 0 when missing or not finite. */
    inline float readDepth (const juce::ValueTree& tree, const juce::Identifier& key)
    {
        const auto value = tree.getProperty (key, 0).toString().getDoubleValue();
        return (float) juce::jlimit (-1.0, 1.0, std::isfinite (value) ? value : 0.0);
    }
}

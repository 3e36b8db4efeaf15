/*
 * Moves a snapshot's fields to and from a ValueTree by walking one PropertyList, whose bindings
 * load and store each field as a double. Writing turns each double into the var type its property
 * names; reading turns the var back into a double before the binding stores it. Capturing takes
 * the same doubles in list order without a tree.
 */
#include "engine/SnapshotTrees.h"

namespace SnapshotTrees
{
    namespace
    {
        double finiteOr (double value, double fallback) noexcept
        {
            return std::isfinite (value) ? value : fallback;
        }

        juce::var toVar (const Property& p, double value)
        {
            switch (p.stored)
            {
                // The cast drops the fraction toward zero: 2.9 is saved as 2.
                case Stored::integer:    return (int) value;
                case Stored::boolean:    return value != 0.0;
                case Stored::numberFlag: return value != 0.0 ? 1.0 : 0.0;
                case Stored::number:     break;
            }

            return value;
        }

        /** Stores valueOf (i) through each property i, the flags last, so that they keep the
            values given rather than those that storing a source or a depth derives. */
        template <typename ValueOf>
        void storeFlagsLast (const PropertyList& properties, void* snapshot, ValueOf&& valueOf)
        {
            // Two passes over the same list, so i stays the list position that valueOf expects and
            // each property is stored once.
            for (const auto flags : { false, true })
                for (size_t i = 0; i < properties.size(); ++i)
                    if (isFlag (properties[i]) == flags)
                        properties[i].binding.store (valueOf (i), snapshot);
        }

        /** The value to store for p, in the units its binding takes. */
        double readValue (const Property& p, const juce::ValueTree& tree)
        {
            switch (p.read)
            {
                // Text without a number parses as 0, which is finite, so the fallback does not
                // replace it.
                case Read::number:     return finiteOr (tree.getProperty (p.key, p.fallback).toString().getDoubleValue(), p.fallback);
                case Read::varNumber:  return finiteOr ((double) tree.getProperty (p.key, p.fallback), p.fallback);
                // Narrowing comes before the comparison: 0.50000001 rounds to 0.5f and reads as
                // off. A missing flag is off whatever p.fallback holds.
                case Read::numberFlag: return (float) finiteOr (tree.getProperty (p.key, 0.0).toString().getDoubleValue(), 0.0) > 0.5f ? 1.0 : 0.0;
                case Read::varFlag:    return (bool) tree.getProperty (p.key, false) ? 1.0 : 0.0;
                case Read::source:     return (double) readSource (tree, p.key);
                case Read::depth:      return (double) readDepth (tree, p.key);
            }

            return p.fallback;
        }
    }

    bool isFlag (const Property& p) noexcept
    {
        return p.read == Read::numberFlag || p.read == Read::varFlag;
    }

    void write (const PropertyList& properties, const void* snapshot, juce::ValueTree& tree)
    {
        if (! tree.isValid())
            return;

        for (const auto& p : properties)
            tree.setProperty (p.key, toVar (p, p.binding.load (snapshot)), nullptr);
    }

    void read (const PropertyList& properties, void* snapshot, const juce::ValueTree& tree)
    {
        storeFlagsLast (properties, snapshot, [&] (size_t i) { return readValue (properties[i], tree); });
    }

    void capture (const PropertyList& properties, const void* snapshot, double* values) noexcept
    {
        // The caller provides room for properties.size() doubles; no bound is checked here.
        for (const auto& p : properties)
            *values++ = p.binding.load (snapshot);
    }
}

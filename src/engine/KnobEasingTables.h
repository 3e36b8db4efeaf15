#pragma once

#include <juce_dsp/juce_dsp.h>

/** Three easing curves shared by the knob look-and-feels and the sequencer-control
    parameters (which shape four of their depths with table 0).

    One instance per process, held through juce::SharedResourcePointer<KnobEasingTables>
    members: constructing such a member acquires the tables (building them on the first
    reference), destroying it releases them; the last release deletes them. Immutable
    after construction, so any thread reads them without a lock. No GUI dependency, so
    the engine side and the editor share the same object.
*/
class KnobEasingTables
{
public:
    KnobEasingTables();

    static constexpr size_t numTables = 3;
    static constexpr size_t numPoints = 512;

    /** The interpolated lookup of table i (0..2); input clamped to 0..1. */
    double process (size_t tableIndex, double x) const noexcept;

    /** The exact curve table i is built from: 3x^a - 2x^b. */
    static double curve (size_t tableIndex, double x) noexcept;

    const juce::dsp::LookupTableTransform<double>& getTable (size_t tableIndex) const noexcept;

private:
    std::array<juce::dsp::LookupTableTransform<double>, numTables> tables;

    JUCE_DECLARE_NON_COPYABLE (KnobEasingTables)
};

/** How holders keep the shared tables: construct to acquire, destroy to release. */
using KnobEasingTablesRef = juce::SharedResourcePointer<KnobEasingTables>;

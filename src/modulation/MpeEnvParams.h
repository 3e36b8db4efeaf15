#pragma once

#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"

/** The multi-point envelope of one modulation unit: loop-speed settings, the drawn point tree and
    the 1024-point table that the envelope engine plays.
    Rate fields: written by the parameter dispatch (host or message thread), read by the envelope engine
    on the audio thread. Tables: written by the envelope editor and the state loader (non-audio threads)
    through handOverTable, taken by the engine with tryTakeCurveTable. Point tree: message thread and the
    state reader/writer, under lock.
*/
class MpeEnvParams
{
public:
    static constexpr int tableSize = 1024;

    MpeEnvParams();

    /** Binds the ids of unit unitIndex (0..3) and gives the point tree its tag "mpe" + (unitIndex + 1). */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** Writer side of the table hand-over [any non-audio thread]: replaces the engine table and the saved
        table with values (entries past numValues keep their old contents; at most tableSize are read), then
        raises tableChanged. Waits only for an engine copy that is in progress. */
    void handOverTable (const float* values, int numValues);

    /** Reader side [audio thread, never blocks]: when tableChanged is raised and no writer is busy, copies
        the engine table into dest (at most destSize entries), lowers tableChanged and returns true.
        Returns false when there is nothing new or a writer is busy (try again next block). */
    bool tryTakeCurveTable (float* dest, int destSize) noexcept;

    /** A copy of the saved table, taken between hand-overs [non-audio thread]; for the state writer. */
    juce::Array<float> getSavedTable();

    /** Reads a state's base-64 table text (1024 little-endian floats). Values are limited to 0..1, a
        non-finite one gives 0. An empty text, or one that does not decode to 4096 bytes, changes nothing. */
    void loadCurveTableText (const juce::String& text);

    std::atomic<float> freeRate { 0.5f };
    std::atomic<float> syncRate { 12.0f }; /**< a step 0..27 */
    std::atomic<bool> sync { false };

    /** Hand-over flags. tableBusy is held by whoever is touching the tables (one writer or the engine). */
    std::atomic<bool> tableChanged { false };
    std::atomic<bool> tableBusy { false };

    /** The envelope's display phase (a double), set by the engine. */
    juce::Value playPosition;

    /** The envelope point tree, tag "mpe" + unit number; guard it with lock. */
    juce::ValueTree pointsTree;

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

    /** Panel request: 0 randomize the points, 1 reset them; the panel writes -1 back. */
    juce::Value randomizeTrigger;

    /** Guards pointsTree against the state writer and the editor. */
    juce::CriticalSection lock;

private:
    void claimTables() noexcept;
    void releaseTables() noexcept;

    juce::Array<float> curveTable; // always tableSize entries: the engine copies it
    juce::Array<float> savedTable; // always tableSize entries: the state writes it

    JUCE_DECLARE_NON_COPYABLE (MpeEnvParams)
};

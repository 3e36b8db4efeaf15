#pragma once

#include <array>
#include <atomic>
#include <optional>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"
#include "common/TableHandOver.h"

/** The multi-point envelope of one modulation unit: loop-speed settings, the drawn point tree and
    the 1024-point table that the envelope engine plays.
    Rate fields: written by the parameter dispatch (host or message thread), read by the envelope engine
    on the audio thread. Table: written by the envelope editor and the state loader (non-audio threads)
    through handOverTable and a TableHandOver, taken by the engine with takeCurveTable, which never
    waits. Point tree: message thread and the state reader/writer, under lock.
*/
class MpeEnvParams
{
public:
    static constexpr int tableSize = 1024;

    using Table = std::array<float, tableSize>;

    MpeEnvParams();

    /** Binds the ids of unit unitIndex (0..3) and gives the point tree its tag "mpe" + (unitIndex + 1). */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** Writer side of the table hand-over [any non-audio thread]: replaces the table with values (entries
        past numValues keep their old contents; at most tableSize are read) and hands it to the engine.
        Writers wait only for each other, never for the engine. */
    void handOverTable (const float* values, int numValues);

    /** Reader side [audio thread]: takes the table that waits, if one does, and returns whether it did.
        Never waits, locks, copies or allocates. */
    bool takeCurveTable() noexcept { return table.pull(); }

    /** [audio thread] The table taken last (all zeros before the first), unchanged until the next
        take: the engine plays it where it lies. */
    const Table& takenCurveTable() const noexcept { return table.current(); }

    /** [any thread] Whether a table handed over waits for the engine. */
    bool hasNewTable() const noexcept { return table.hasNewTable(); }

    /** A copy of the last table handed over [non-audio thread]; for the state writer. */
    juce::Array<float> getSavedTable() const;

    /** Reads a state's base-64 table text (1024 little-endian floats). Values are limited to 0..1, a
        non-finite one gives 0. An empty text, or one that does not decode to 4096 bytes, changes nothing. */
    void loadCurveTableText (const juce::String& text);

    /** The table a state's text holds, as loadCurveTableText reads it; nothing for a text it
        would ignore. */
    static std::optional<Table> decodeCurveTableText (const juce::String& text);

    std::atomic<float> freeRate { 0.5f };
    std::atomic<float> syncRate { 12.0f }; /**< a step 0..27 */
    std::atomic<bool> sync { false };

    /** The envelope's display phase. The engine writes the atomic [audio thread]; publishDisplay
        copies it into playPosition (a double) [message thread]. */
    std::atomic<float> playPositionDisplay { 0.0f };
    juce::Value playPosition;

    /** [message thread] Copies the engine's play position into its Value when it changed. */
    void publishDisplay();

    /** The envelope point tree, tag "mpe" + unit number; guard it with lock. It holds one child
        per point, of type pointType (its number from 1), with the point's position and break flag
        under pointKeys, and names the preset the points came from under presetKeys. */
    juce::ValueTree pointsTree;

    static juce::Identifier pointsTreeType (int unitIndex) { return "mpe" + juce::String (unitIndex + 1); }
    static juce::Identifier pointType (int number) { return "poinst" + juce::String (number); }
    static constexpr const char* xFactorKey = "xfactor";
    static constexpr const char* yFactorKey = "yfactor";
    static constexpr const char* breakFlagKey = "breakflag";
    static constexpr const char* pointKeys[] { xFactorKey, yFactorKey, breakFlagKey };
    static constexpr const char* presetNameKey = "presetname";
    static constexpr const char* presetPathKey = "loadedpresetpath";
    static constexpr const char* presetKeys[] { presetNameKey, presetPathKey };

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

    /** Panel request: 0 randomize the points, 1 reset them; the panel writes -1 back. */
    juce::Value randomizeTrigger;

    /** Guards pointsTree against the state writer and the editor. */
    juce::CriticalSection lock;

private:
    TableHandOver<Table> table; // all zeros until the first hand-over

    JUCE_DECLARE_NON_COPYABLE (MpeEnvParams)
};

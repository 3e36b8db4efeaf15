#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The fixed catalogue of the 390 host parameters: id, display name, range and default per entry.

    The table index is the host's parameter index, so the order of the entries is part of the
    plug-in's external interface and never changes once shipped.

    Built once per process, on first use (shared()), and read afterwards by any thread (immutable).
*/
class ParameterTable
{
public:
    static constexpr int numParameters = 390;

    ParameterTable();

    /** The one table of the process, built on first use. */
    static const ParameterTable& shared();

    juce::String getId (int index) const;
    juce::String getName (int index) const;
    juce::NormalisableRange<float> getRange (int index) const;
    /** The default in the parameter's own units (not normalised). */
    float getDefault (int index) const;
    /** True for every entry in this build; kept so a host parameter can be made non-automatable later. */
    bool isAutomatable (int index) const;

    /** The index of the entry with this id, or -1 (a hash look-up). */
    int indexOf (const juce::String& id) const;

    /** For a modulation depth (an id ending in "_moddepN"), the index of its slot's source
        ("_modsrcN"); -1 for every other entry. */
    int getSourceOfDepth (int index) const noexcept;

    /** Every id in table order. */
    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    struct Row;

    void addRow (const Row& row);
    void addEntry (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float def);
    void addCompanions (const juce::String& id, const juce::String& baseName, int slots);

    static bool isValidIndex (int index) noexcept { return juce::isPositiveAndBelow (index, numParameters); }

    juce::StringArray ids;
    juce::StringArray names;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    juce::Array<int> nonAutomatableIndices;
    std::vector<int> sourceOfDepth;
    juce::HashMap<juce::String, int> indexOfId; // index + 1; the map's default 0 means "no such id"

    JUCE_DECLARE_NON_COPYABLE (ParameterTable)
};

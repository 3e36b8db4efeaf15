#pragma once

#include <juce_core/juce_core.h>

/** The names of knobs whose travel is centred: their looks draw the value from the middle and
    their sliders snap to it. Compared case-sensitively. One instance per process
    (SpinLockedShared<BipolarKnobNames>). */
class BipolarKnobNames
{
public:
    BipolarKnobNames() : names ({ "Oct", "TP", "Shift", "Shuffle", "P-Shift", "Clk Mul" }) {}

    bool contains (const juce::String& name) const { return names.contains (name); }
    const juce::StringArray& getNames() const noexcept { return names; }

private:
    const juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE (BipolarKnobNames)
};

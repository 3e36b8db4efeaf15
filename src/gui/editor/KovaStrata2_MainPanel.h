#pragma once

#include "gui/editor/DisplayScale.h"
#include "gui/kit/KovaStrata2_GuiBase.h"

/** The editor's single child. Here: the display scale through which the sequencer pitch
    controls name their notes. [message thread] */
class KovaStrata2_MainPanel : public KovaStrata2_GuiBase
{
public:
    KovaStrata2_MainPanel() = default;

    /** Copies the scale the rack's scale effect applies. */
    void setDisplayScale (bool shift, int root, const std::array<int, 12>& map);

    const DisplayScale& getDisplayScale() const noexcept { return displayScale; }

    /** The note the scale effect makes of note, 0..127, or -1 when muted. */
    int mapNoteThroughDisplayScale (int note) const noexcept { return displayScale.mapNote (note); }

    /** The pitch class 0..11 of a pitch value after the scale, -1 for a muted degree. */
    int pitchClassThroughDisplayScale (double value) const noexcept { return displayScale.pitchClass (value); }

private:
    DisplayScale displayScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStrata2_MainPanel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The GUI's copy of the rack's scale: pitch controls name, and the Euclid labels map, the note
    that the scale effect will really play. [message thread] */
struct DisplayScale
{
    /** On: the root is added to the mapped degree; off: pitches are read relative to the root. */
    bool shift = false;
    /** Root pitch class, 0..11. */
    int root = 0;
    /** Target degree of each input degree, -1 for a muted one; entries -1..12. */
    std::array<int, 12> map { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    /** The MIDI note the scale effect makes of note, clamped to 0..127; -1 when muted. */
    int mapNote (int note) const noexcept;

    /** The pitch class 0..11 of a pitch value after the scale; -1 for a muted degree. */
    int pitchClass (double value) const noexcept;

    /** "C" .. "B" for 0..11, a second "C" for 12 and above, "--" below 0. */
    static juce::String pitchClassName (int pitchClass);
};

/** What holds the display scale: the main panel implements it, and the controls that name or map
    pitches find it among their ancestors. [message thread] */
class DisplayScaleHost
{
public:
    virtual ~DisplayScaleHost() = default;

    virtual const DisplayScale& getDisplayScale() const noexcept = 0;

    /** Replaces the scale with the scale effect's shift, root (0..11) and degree map. */
    virtual void setDisplayScale (bool shift, int root, const std::array<int, 12>& map) = 0;
};

/** The note name of a pitch control's value as seen from component: through the display scale of
    the nearest host above it, or of the raw value outside one (a control still being built). */
juce::String noteNameThroughScale (double value, const juce::Component* component);

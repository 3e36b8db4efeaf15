/*
 * Checks how a scale of root, shift and twelve mapped degrees turns control values into note names
 * and MIDI notes into played notes. Tables of cases built by scaleOf run through pitchClass and
 * mapNote, and a last test covers naming without a surrounding panel.
 */
#include <gtest/gtest.h>

#include "gui/kit/DisplayScale.h"

namespace
{
    // A negative mutedDegree leaves the default map, where each degree maps to itself; otherwise
    // that one entry becomes -1, the mark for muted.
    DisplayScale scaleOf (bool shift, int root, int mutedDegree = -1)
    {
        DisplayScale s;
        s.shift = shift;
        s.root = root;

        if (mutedDegree >= 0)
            s.map[(size_t) mutedDegree] = -1;

        return s;
    }
}

TEST (DisplayScale, IdentityNamesEveryPitchAndASecondC)
{
    const DisplayScale identity;
    const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C" };

    for (int v = 0; v <= 12; ++v)
        EXPECT_EQ (DisplayScale::pitchClassName (identity.pitchClass (v)), names[v]) << v;

    EXPECT_EQ (DisplayScale::pitchClassName (-1), "--");
    // Numbers above the names do not wrap: 40 mod 12 would be 4, an E.
    EXPECT_EQ (DisplayScale::pitchClassName (40), "C");
}

TEST (DisplayScale, PitchClassesFollowRootShiftAndMutedDegrees)
{
    struct Case { DisplayScale scale; double value; const char* name; };
    // With shift off the root is subtracted before the lookup: value 4 under root 5 is -1, wrapped
    // to degree 11, hence muted. With shift on, a muted entry under root 2 becomes -1 + 2 = 1, C#.
    const Case cases[] = {
        { scaleOf (true, 3), 0.0, "D#" },       // the root is added
        { scaleOf (true, 3), 9.0, "C" },
        { scaleOf (false, 3), 0.0, "C" },       // degree 9 mapped to itself, plus the root
        { scaleOf (false, 3), 4.7, "E" },       // values truncate toward zero
        { scaleOf (false, 0, 4), 4.0, "--" },   // shift off: muted for every root
        { scaleOf (false, 5, 11), 4.0, "--" },
        { scaleOf (true, 0, 4), 4.0, "--" },    // shift on, root 0: muted
        { scaleOf (true, 2, 4), 4.0, "C#" },    // root 2: the root is added first
    };

    for (const auto& c : cases)
        EXPECT_EQ (DisplayScale::pitchClassName (c.scale.pitchClass (c.value)), c.name) << c.value;
}

TEST (DisplayScale, NotesMapAsTheRackPlaysThem)
{
    struct Case { DisplayScale scale; int note; int mapped; };
    // Note 60 under root 2 lies 58 above it, degree 10, so muting 10 gives -1.
    const Case cases[] = {
        { scaleOf (false, 2), 1, 2 },     // d clamps at 0
        { scaleOf (false, 2), 60, 60 },
        { scaleOf (false, 2, 10), 60, -1 },
        { scaleOf (true, 3), 60, 63 },
        { scaleOf (true, 3), 127, 127 },   // clamped
        { scaleOf (true, 0, 0), 60, -1 },
        { scaleOf (true, 3, 0), 60, -1 },  // muted as the rack mutes it, whatever the root
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.scale.mapNote (c.note), c.mapped) << c.note;
}

TEST (DisplayScale, OutsideAMainPanelTheRawValueIsNamed)
{
    juce::Component parent, child;
    parent.addChildComponent (child);

    EXPECT_EQ (noteNameThroughScale (4.0, &child), "E");
    EXPECT_EQ (noteNameThroughScale (15.0, &child), "C");
    EXPECT_EQ (noteNameThroughScale (4.0, nullptr), "E");
}

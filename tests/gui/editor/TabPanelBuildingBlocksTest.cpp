/*
 * Checks how MIDI note numbers become names, which depend on the host's octave numbering, and how
 * stored keys outside 0 to 127 become the caller's placeholder. A table of host, note and expected
 * name drives the first test; the others call the functions that take no host.
 */
#include <gtest/gtest.h>

#include "gui/editor/TabPanelBuildingBlocks.h"

namespace
{
    using H = juce::PluginHostType;

    struct NoteNameCase
    {
        H::HostType host;
        int note;
        const char* name;
    };
}

TEST (MidiNoteName, NamesOctavesTheWayEachHostKindDoes)
{
    // Note 60 is C3, C4 or C5 depending on the host. A negative octave puts its minus before the
    // letter: note 11 is -B2 for an unknown host, -B1 for Reaper.
    const NoteNameCase cases[] = {
        { H::UnknownHost, 60, "C3" },         { H::UnknownHost, 0, "-C2" },       { H::UnknownHost, 127, "G8" },
        { H::UnknownHost, 11, "-B2" },        { H::UnknownHost, 23, "-B1" },      { H::UnknownHost, 24, "C0" },
        { H::UnknownHost, 37, "C#1" },        { H::SteinbergCubase10, 60, "C3" }, { H::Reaper, 60, "C4" },
        { H::Reaper, 11, "-B1" },             { H::AvidProTools, 0, "-C1" },      { H::CakewalkSonar8, 60, "C4" },
        { H::CakewalkSonarGeneric, 12, "C0" }, { H::CakewalkByBandlab, 70, "A#4" }, { H::FruityLoops, 60, "C5" },
        { H::FruityLoops, 0, "C0" },          { H::UnknownHost, -1, "--" },       { H::FruityLoops, -12, "--" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (midiNoteNameForHost (c.note, c.host), juce::String (c.name)) << c.host << " " << c.note;
}

TEST (MidiNoteName, TheTestHostCountsAsAnOtherHost)
{
    EXPECT_EQ (midiNoteName (60), "C3");
}

TEST (MidiNoteName, StoredKeysOutsideTheMidiRangeNameNoNote)
{
    EXPECT_EQ (storedKeyName (127, "--"), "G8");
    EXPECT_EQ (storedKeyName (128, "--"), "--");
    EXPECT_EQ (storedKeyName (129, "--------"), "--------");
    EXPECT_EQ (storedKeyName (-1, "--"), "--");
}

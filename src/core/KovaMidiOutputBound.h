#pragma once

/** A processor that says how many MIDI events one block of its output holds at most.

    JUCE's VST 2.4 wrapper copies each block's MIDI output into a list of VST events that it
    reserves for 512 events when it prepares, and grows on the audio thread when a block sends more
    (a realloc and a calloc for every further event). The plug-in's patched VST 2.4 wrapper asks
    through this when it prepares (effMainsChanged, in resume) and reserves that many, so that no
    block of the plug-in grows the list. Plain C++, so that a wrapper may include it without the
    processor's headers. */
struct KovaMidiOutputBound
{
    virtual ~KovaMidiOutputBound() = default;

    /** The most events processBlock or processBlockBypassed leaves in the host's MIDI buffer in one
        block, whatever the block's length, as long as the host sends no more than JUCE's wrappers
        make room for. The same for every call. [any thread] */
    virtual int getMaxMidiEventsPerBlock() const noexcept = 0;
};

#pragma once

#include "JuceHostSupport.h"

/** Reads the note lines of the harness player's notes.txt ("sample N  beat B  ch C note-on K ..."
    and "... note-off K ..."); other lines are skipped. */
std::vector<HostedNote> parseHarnessNotes (const juce::String& text);

/** Runs the kova_play tool (the plug-in in the headless harness) with the play's bars, tempo, rate
    and block size, writing into outFolder, and reads back the notes it wrote. On failure returns
    false with the reason (and the tool's output) in error. */
bool playThroughHarness (const HostedPlay& play, const juce::File& outFolder,
                         std::vector<HostedNote>& notes, juce::String& error);

#pragma once

#include "JuceHostSupport.h"

/** The plug-in's own state chunk (the "VC2!" envelope around its state document) inside the state
    a JUCE host saved for a hosted instance: the base64 "IComponent" text of JUCE's VST3 host XML,
    or the base64 state string in the Turtle text of JUCE's LV2 host. Empty when not found. */
juce::MemoryBlock findPluginChunk (HostedFormat format, const juce::MemoryBlock& hostState);

/** The host state with its plug-in chunk replaced by chunk; empty when no chunk was found. */
juce::MemoryBlock replacePluginChunk (HostedFormat format, const juce::MemoryBlock& hostState,
                                      const juce::MemoryBlock& chunk);

#pragma once

#include "JuceHostSupport.h"

/** The text in which a JUCE host keeps what the format's wrapper wrote for the plug-in, in the
    state the host saved for a hosted instance: the base64 "IComponent" text of JUCE's VST3 host
    XML, or the base64 state string in the Turtle text of JUCE's LV2 host. Both are
    MemoryBlock::toBase64Encoding's form, the byte count, a '.' and the digits. Empty when not found. */
juce::String findStateText (HostedFormat format, const juce::MemoryBlock& hostState);

/** The host state with that text replaced; empty when there was none. */
juce::MemoryBlock replaceStateText (HostedFormat format, const juce::MemoryBlock& hostState, const juce::String& text);

/** The plug-in's own state chunk (the "VC2!" envelope around its state document) inside that
    text. Empty when not found. */
juce::MemoryBlock findPluginChunk (HostedFormat format, const juce::MemoryBlock& hostState);

/** The host state with its plug-in chunk replaced by chunk; empty when no chunk was found. */
juce::MemoryBlock replacePluginChunk (HostedFormat format, const juce::MemoryBlock& hostState,
                                      const juce::MemoryBlock& chunk);

/** The plug-in's chunk inside bytes a format wraps around it (the VST3 component's stream);
    empty when not found. */
juce::MemoryBlock findChunkWithin (const juce::MemoryBlock& bytes);

/** Those bytes with the chunk in them replaced; empty when none was found. */
juce::MemoryBlock replaceChunkWithin (const juce::MemoryBlock& bytes, const juce::MemoryBlock& chunk);

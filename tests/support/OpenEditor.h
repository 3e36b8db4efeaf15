#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Closes the window as a host's wrapper does: it tells the processor before deleting it. */
struct HostClosesEditor
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using OpenEditor = std::unique_ptr<juce::AudioProcessorEditor, HostClosesEditor>;

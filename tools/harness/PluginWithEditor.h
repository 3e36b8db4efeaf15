#pragma once

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "harness/HostHarness.h"

/** The processor as the plug-in makes it, window included, for hosts that open the editor
    (the GUI tests and the gallery). Link the GUI library to use it. */
inline HostHarness::ProcessorFactory pluginWithEditor()
{
    return [] { return new Kovastrata2_freeAudioProcessor (&Kovastrata2_freeAudioProcessorEditor::createFor); };
}

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

/** What every format's wrapper calls to make the plug-in: the processor with its window. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Kovastrata2_freeAudioProcessor (&Kovastrata2_freeAudioProcessorEditor::createFor);
}

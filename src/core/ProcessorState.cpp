// The processor's state document: written for the host and presets, read back on restore.

#include "core/Kovastrata2_freeAudioProcessor.h"

void Kovastrata2_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement document (stateTag);
    document.setAttribute ("pluginVersion", JucePlugin_VersionString);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        document.setAttribute (getIdList()[i], getParameterByIndex (i));

    copyXmlToBinary (document, destData);
}

void Kovastrata2_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = getXmlFromBinary (data, sizeInBytes);

    if (document == nullptr || ! document->hasTagName (stateTag))
        return;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = getIdList()[i];

        if (! document->hasAttribute (id))
            continue;

        const auto value = document->getDoubleAttribute (id);

        if (std::isfinite (value))
            setParameterByIndex (i, (float) value);
    }
}


#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes an attachment of the control to the parameter id, or none when the state has no such
    parameter: the framework's own attachment asserts on an unknown id, and several panels bind
    ids that this edition's parameter table does not hold. The control then keeps its own range
    and value and moves freely. [message thread] */
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> makeAttachmentIfPresent (juce::AudioProcessorValueTreeState& state,
                                                     const juce::String& id,
                                                     Control& control)
{
    if (state.getParameter (id) == nullptr)
        return {};

    return std::make_unique<Attachment> (state, id, control);
}

using KovaSliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using KovaButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

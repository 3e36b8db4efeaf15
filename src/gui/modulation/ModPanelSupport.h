#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include "gui/kit/ParameterAttachments.h"

/** Small helpers shared by the modulation panels. [message thread] */
namespace modpanel
{
    /** Each of R, G, B becomes int (255 - (255 - channel) * f); alpha stays. */
    inline juce::Colour lightened (juce::Colour c, float f)
    {
        const auto lift = [f] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * f); };
        return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
    }

    /** Each of R, G, B becomes int (channel * f); alpha stays. */
    inline juce::Colour scaled (juce::Colour c, float f)
    {
        const auto scale = [f] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * f); };
        return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
    }

    /** An attachment of control to id, or null when the state has no such parameter: the units
        beyond the first have ids without parameters, and JUCE asserts on those. The control then
        keeps what it shows. */
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attachIfPresent (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                                 Control& control)
    {
        if (state.getParameter (id) == nullptr)
            return {};

        return std::make_unique<Attachment> (state, id, control);
    }

    using SliderAttachment = KovaSliderAttachment;
    using ButtonAttachment = KovaButtonAttachment;
}

#pragma once

#include "MultiValueAttachedControlBase.h"

#include <memory>

/** Binds the two thumbs of a two-value slider to two parameters: the minimum thumb to one, the
    maximum thumb to the other, both ways. Dragging the slider is reported to the host as one
    gesture on each parameter. Create and destroy on the message thread; the slider must outlive
    the attachment. */
class TwoValueSliderAttachment
{
public:
    TwoValueSliderAttachment (juce::AudioProcessorValueTreeState&, const juce::String& minParamID,
                              const juce::String& maxParamID, juce::Slider&);
    ~TwoValueSliderAttachment();

    class Pimpl;

private:
    std::unique_ptr<Pimpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAttachment)
};

/** A new attachment, owned by the caller. */
std::unique_ptr<TwoValueSliderAttachment> createTwoValueSliderAttachment (juce::AudioProcessorValueTreeState&,
                                                                          const juce::String& minParamID,
                                                                          const juce::String& maxParamID,
                                                                          juce::Slider&);

#pragma once

#include "KitFixture.h"

#include "gui/kit/TwoValueSliderAttachment.h"

/** A two-value slider bound to the probability LFO's rate range, as the LFO editor binds it. */
struct TwoValueSliderFixture : public KitFixture
{
    static inline const juce::String minID = "mod1_plfo_raterngmin", maxID = "mod1_plfo_raterngmax";

    juce::Slider slider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    std::unique_ptr<TwoValueSliderAttachment> attachment;

    void attach (const juce::String& minParamID = minID, const juce::String& maxParamID = maxID)
    {
        slider.setBounds (0, 0, 200, 20);
        attachment = createTwoValueSliderAttachment (state, minParamID, maxParamID, slider);
    }

    void TearDown() override { attachment.reset(); }
};

#pragma once

#include <functional>

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The button, builders and colours the random strips share. [message thread] */
namespace rndstrip
{
    /** An "R" button of a random strip: a press (either mouse button) goes to onPress and the
        button's own press handling does not run, so it never looks pressed and never clicks. */
    class KovaRndRstButton : public juce::TextButton
    {
    public:
        void mouseDown (const juce::MouseEvent& e) override
        {
            if (onPress != nullptr)
                onPress (e.mods.isRightButtonDown() || juce::ModifierKeys::currentModifiers.isRightButtonDown());
        }

        /** Called with true for a right press. */
        std::function<void (bool)> onPress;
        int index = 0;
    };

    constexpr auto rndTooltip = "Left click = Randomize the step values, Right click = initialize the step values";

    /** Visible child of strip with text "R", the tooltip, the look, opaque, and its row index. */
    void setupRndButton (juce::Component& strip, KovaRndRstButton& button, juce::LookAndFeel& look, int index);

    /** Visible child of strip with its text, the arrow look, the tooltip, opaque. */
    void buildArrowButton (juce::Component& strip, juce::TextButton& button, juce::LookAndFeel& arrowLook,
                           const juce::String& text, const juce::String& tooltip);

    /** Visible child of strip: number-box look, name, rotary drag without text box, arc 1.3..2.7 pi,
        up-down cursor, opaque. */
    void buildRangeSlider (juce::Component& strip, juce::Slider& slider, juce::LookAndFeel& numbBoxLook,
                           const juce::String& name);

    /** The colours of an "R" or arrow button: on = accent, off = background, text off = textOff. */
    void colourButton (juce::TextButton& button, juce::Colour accent, juce::Colour background, juce::Colour textOff);

}

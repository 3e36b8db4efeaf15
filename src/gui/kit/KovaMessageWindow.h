#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** A short message on a coloured bar in a black frame. Held full-size in the editor's
    message-window slot (a click hides it) or shown in a call-out box. [message thread] */
class KovaMessageWindow : public KovaStrata2_GuiBase
{
public:
    /** c3..c6 are stored and not drawn; callers pass opaque black. The caller sizes and shows the window. */
    KovaMessageWindow (juce::String message, juce::Colour barColour, juce::Colour textColour, juce::Colour c3,
                       juce::Colour c4, juce::Colour c5, juce::Colour c6);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<int> getBarArea() const noexcept { return barArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    const juce::String& getMessage() const noexcept { return message; }

    /** The bar and text areas of a window w x h: the bar is inset by 0.35 h on every side, the
        text by 0.15 of the bar's height inside it, less a tenth of its height at the bottom. */
    static std::pair<juce::Rectangle<int>, juce::Rectangle<int>> computeAreas (int w, int h);

private:
    juce::Rectangle<int> textArea;
    juce::Rectangle<int> barArea;
    juce::String message;
    juce::uint32 barColour, textColour;
    std::array<juce::uint32, 4> furtherColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMessageWindow)
};

#pragma once

#include "gui/kit/KovaCLAF_Base.h"

/** The tab bars of the kit's tabbed components: tabs one pixel apart, each a flat filled
    rectangle with a one-pixel outline and centred text, and a faint shadow strip behind the
    front tab. Keeps no drawing state. [message thread] */
class KovaCLAF_TabbedComp : public KovaCLAF_Base
{
public:
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton&, juce::Rectangle<int>& textArea,
                                                           juce::Component& extraComp) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    /** The tab's trimmed text in "Medium" at 0.75 depth, centred on a line of the given length. */
    void layoutTabText (const juce::TabBarButton&, float length, float depth, juce::Colour, juce::TextLayout&);
};

/*
 * Shows six joined buttons in a fixed grid with one of them lit. The constructor styles them
 * through setUpRadioButton and sets their state once; layoutChildren places them on each resize,
 * and paint fills the gaps with the colour of the unlit buttons.
 */
#include "gui/editor/ModeButton2.h"

#include "gui/editor/RadioButtons.h"

ModeButton2::ModeButton2()
{
    // Left 1, right 2, top 4, bottom 8: one block of three columns and two rows.
    const int edges[numButtons] = { 10, 11, 9, 6, 7, 5 };
    const RadioButtonColours colours { (*themePalette)[1 + schemeIndex], juce::Colour (0xffdddddd),
                                       juce::Colour (0xff909090), juce::Colour (0xff121212) };

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        setUpRadioButton (*this, b, look.get(), colours);
        b.setTooltip ("Changes the sequencer mode");
        // Overrides in effect the click toggling that setUpRadioButton switched on, so the lit
        // button stays as set below.
        b.setInterceptsMouseClicks (false, false);
        b.setButtonText (texts[i]);
        // Joined edges are those facing a neighbour: button 0, top left, has 10 = right 2 + bottom
        // 8.
        b.setConnectedEdges (edges[i]);
    }

    buttons[4].setToggleState (true, juce::dontSendNotification);
    setOpaque (true);
}

ModeButton2::~ModeButton2()
{
    releaseLooks (buttons);
}

void ModeButton2::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1 + schemeIndex]);
}

void ModeButton2::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    // Sizes round down and one pixel separates the cells. At width 302, c is 96 and x0 is 6, so
    // columns start at 6, 103 and 200.
    const auto c = (int) (0.32f * (float) juce::jmax (W, 0));
    const auto x0 = (int) ((float) (W - 3 * c - 2) / 2.0f);
    const auto d = (int) (0.48f * (float) juce::jmax (H, 0));
    const auto y0 = (int) ((float) (H - 2 * d - 1) / 2.0f);

    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds (x0 + (i % 3) * (c + 1), y0 + (i / 3) * (d + 1), c, d);
}

/*
 * Sets up four radio buttons in a two-by-two grid and forwards a click, as the button's index, to
 * the enclosing sequencer-mode panel. The panel is searched for among the parents on each click,
 * so no pointer to it is kept.
 */
#include "gui/editor/BottomModSelPanel.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/RadioButtons.h"

BottomModSelPanel::BottomModSelPanel()
{
    const char* const tooltips[numButtons] = { "Modulation control panel", "Snapshot panel", "Midi trigger panel",
                                               "Midi map panel" };
    const RadioButtonColours colours { (*themePalette)[5], juce::Colour (0xd9ffffff), juce::Colour (0x2effffff),
                                       juce::Colour (0xffdddddd) };

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        setUpRadioButton (*this, b, look.get(), colours);
        // One index picks the icon, the tooltip and the tab to select, so the three orders have to
        // agree.
        b.getProperties().set ("iconindex", i);
        b.setTooltip (tooltips[i]);

        // Looked up at click time: outside a sequencer-mode panel a click selects nothing.
        b.onClick = [this, i]
        {
            if (auto* panel = findParentComponentOfClass<KovaQuilt2_SeqModeMainPanel>())
                panel->selectLowerTab (i);
        };
    }

    setOpaque (true);
}

BottomModSelPanel::~BottomModSelPanel()
{
    releaseLooks (buttons);
}

void BottomModSelPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void BottomModSelPanel::resized()
{
    // Splits one dimension into two cells and a gap inside a one-pixel border, returning the first
    // cell's origin. For a size of 202, 200 remain: cells of 90, a gap of 14, and half of the 6
    // left over puts the origin at 4. The gap never falls below one pixel.
    const auto cells = [] (int size, int& cell, int& gap) -> int
    {
        const auto a = juce::jmax (size - 2, 0);
        cell = (int) (0.45f * (float) a);
        gap = (int) (0.07f * (float) a);
        gap = gap < 2 ? 1 : gap;
        return 1 + (int) ((float) (a - 2 * cell - gap) / 2.0f);
    };

    int bw = 0, gx = 0, bh = 0, gy = 0;
    const auto x0 = cells (getWidth(), bw, gx);
    const auto y0 = cells (getHeight(), bh, gy);

    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds (x0 + (i % 2) * (bw + gx), y0 + (i / 2) * (bh + gy), bw, bh);
}

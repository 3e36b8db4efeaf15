/*
 * Places the buttons and arrows of a narrow strip and forwards their presses to the panel that
 * encloses it. The panel is looked up at each press, so without such a parent a press does
 * nothing.
 */
#include "gui/sequencers/m5816/M5816Seq_RndPanel.h"

#include "gui/sequencers/m5816/KovaQuilt2_M5816Panel.h"

M5816Seq_RndPanel::M5816Seq_RndPanel()
    : RndStripBase (numRndButtons, "Shifts the step values left", "Shifts the step values right")
{
}

void M5816Seq_RndPanel::shiftOwner (int direction)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_M5816Panel>())
        panel->shiftSteps (direction);
}

void M5816Seq_RndPanel::rndPressed (bool rightButton)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_M5816Panel>())
    {
        if (rightButton)
            panel->initialiseSteps();
        else
            panel->randomiseSteps();
    }
}

void M5816Seq_RndPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    // m is negative, so -m is the left inset. For W 40 it is -4, giving buttons 32 wide at x 4.
    const auto m = (int) ((float) W * -0.1f);
    const auto rw = juce::jmax (0, W + 2 * m);
    const auto rh = juce::jmax (0, (int) ((float) H * 0.06f));
    const float rows[] = { 0.13f, 0.365f, 0.44f, 0.513f, 0.615f };

    for (int j = 0; j < (int) std::size (rows); ++j)
        getRndButton (j).setBounds (-m, (int) ((float) H * rows[j]), rw, rh);

    const auto sh = (int) ((float) rh * 0.8f);
    const auto v = juce::jmax (1, (int) ((float) sh * 0.45f));
    auto y = (int) ((float) H * 0.7f);

    // The last four buttons are lower and evenly spaced. At H 500, sh is 24 and v is 10, so they
    // start at 350, 384, 418 and 452.
    for (int j = 5; j < numRndButtons; ++j, y += sh + v)
        getRndButton (j).setBounds (-m, y, rw, sh);

    const auto ah = juce::jmax (0, (int) ((float) sh * 1.1f));
    const auto half = juce::jmin ((int) ((float) rw * 0.5f), rw);
    const auto top = (int) ((float) H * 0.023f);
    getLeftArrow().setBounds (-m, top, half, ah);
    // The right arrow takes rw - half, so an odd pixel goes to it.
    getRightArrow().setBounds (-m + half, top, rw - half, ah);
}

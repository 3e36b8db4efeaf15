/*
 * Places the strip's buttons by fractions of its size and passes presses to the enclosing
 * KovaQuilt2_Step16Panel, which is searched for at each press, so without such an ancestor a press
 * does nothing.
 */
#include "gui/sequencers/step16/Step16Seq_RndPanel.h"

#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"

Step16Seq_RndPanel::Step16Seq_RndPanel()
    : RndStripBase (numRndButtons, "Shift Left: Shifts step values left", "Shift Right: Shifts step values right")
{
}

void Step16Seq_RndPanel::shiftOwner (int direction)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_Step16Panel>())
        panel->shiftSteps (direction);
}

void Step16Seq_RndPanel::rndPressed (bool rightButton)
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_Step16Panel>())
    {
        if (rightButton)
            panel->initialiseSteps();
        else
            panel->randomiseSteps();
    }
}

void Step16Seq_RndPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto m = (int) ((float) W * 0.1f);
    const auto rh = juce::jmax (0, (int) ((float) H * 0.06f));
    const auto rw = juce::jmax (0, W - 2 * m);
    const float rows[] = { 0.15f, 0.418f, 0.495f, 0.575f, 0.74f };

    for (int j = 0; j < (int) std::size (rows); ++j)
        getRndButton (j).setBounds (m, (int) ((float) H * rows[j]), rw, rh);

    // The sixth button takes a row-sized cell shrunk by k on every side: rh = 30 gives k = 4 and a
    // height of 22.
    const auto k = (int) ((float) rh * 0.16f);
    getRndButton (5).setBounds (m + k, (int) ((float) H * 0.915f) + k, juce::jmax (0, W - 2 * m - 2 * k), juce::jmax (0, rh - 2 * k));

    // Buttons 7 and 8 get no bounds.
    const auto t = (int) ((float) H * 0.023f);
    const auto ah = juce::jmax (0, (int) ((float) rh * 0.88f));
    // The right arrow takes what truncation leaves over, so the pair fills the span: W = 45 gives
    // m = 4 and a span of 37, split into 18 and 19.
    const auto half = juce::jmin (W - 2 * m, (int) ((float) (W - 2 * m) * 0.5f));
    getLeftArrow().setBounds (m, t, half, ah);
    getRightArrow().setBounds (m + half, t, W - 2 * m - half, ah);
}

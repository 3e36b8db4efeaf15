/*
 * Creates the Acid control knobs by name in the constructor, then looks them up by the same names
 * to place them in two columns under the direction button. Sizes are fractions of the values that
 * frame() returns, so they scale with the strip.
 */
#include "gui/sequencers/ctrl/AcidSeq_CtrlPanel.h"

AcidSeq_CtrlPanel::AcidSeq_CtrlPanel()
    : SeqCtrlStripBase (1)
{
    addAndMakeVisible (directionButton);
    addKnob ("Clk Mul", "Multiply the clock speed");
    addKnob ("Shuffle", "Sets the shuffle amount +/-100%");
    addKnob ("Start", "Sets the sequencer start step");
    addKnob ("Size", "Sets the step Size");
    addKnob ("Velo", "Sets the base velocity value");
    addKnob ("Gate", "Sets the gate factor value");
    addKnob ("Acc", "Sets the accent level");
    addKnob ("Reset", resetTooltip);
    addKnob ("P-Shift", "Shift the pitch values");
    setOpaque (true);
}

void AcidSeq_CtrlPanel::attachSelectors (juce::AudioProcessorValueTreeState& state)
{
    directionButton.attachSelectorRow (state, "seq_dir");
}

void AcidSeq_CtrlPanel::resized()
{
    const auto [W, H, H2, half, rest] = frame();
    juce::ignoreUnused (H);

    const auto m = trunc ((float) H2 * 0.023f);
    const auto dx = trunc ((float) W * 0.05f);
    const auto dH = juce::jmax (0, trunc ((float) H2 * 0.155f));
    const auto gap = gapOf (H2, 0.038f);
    const auto kh = juce::jmax (0, trunc ((float) H2 * 0.168f));
    const auto inset = trunc ((float) rest * 0.1f);
    const auto colW = juce::jmax (0, rest - 2 * inset);

    directionButton.setBounds (dx, m, juce::jmax (0, W - 2 * dx), dH);

    // Row tops are spaced by kh + gap. For H2 = 510, with a gap of 19: m = 11, dH = 79 and kh =
    // 85, so y1 = 11 + 19 + 79 = 109 and the rows start at 109, 213, 317 and 421.
    const auto y1 = m + juce::jmax (gap, trunc ((float) H2 * 0.03f)) + dH;
    const auto rowY = [&] (int row) { return y1 + row * (kh + gap); };

    // The texts are lookup keys and must match those given to addKnob() in the constructor;
    // renaming a knob means changing both places.
    getKnob ("Shuffle").setBounds (inset, rowY (0), colW, kh);
    getKnob ("P-Shift").setBounds (rest + inset, rowY (0), juce::jmax (0, half - 2 * inset), kh);
    getKnob ("Start").setBounds (inset, rowY (1), colW, kh);
    getKnob ("Size").setBounds (rest + inset, rowY (1), colW, kh);
    getKnob ("Velo").setBounds (inset, rowY (2), colW, kh);
    getKnob ("Gate").setBounds (rest + inset, rowY (2), colW, kh);
    getKnob ("Acc").setBounds (inset, rowY (3), colW, kh);
    getKnob ("Reset").setBounds (rest + inset, rowY (3), colW, kh);
}

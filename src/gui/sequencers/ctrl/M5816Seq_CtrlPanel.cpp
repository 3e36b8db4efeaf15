/*
 * Arranges a direction button, three rows of paired knobs, two selectors beneath "Velo" and
 * "Gate", and a last "Reset" knob. Each vertical position builds on the heights above it, so a
 * change to one height moves everything below. The selectors are bound in attachSelectors(), apart
 * from the knobs, which are created and found by name.
 */
#include "gui/sequencers/ctrl/M5816Seq_CtrlPanel.h"

M5816Seq_CtrlPanel::M5816Seq_CtrlPanel()
    : SeqCtrlStripBase (1)
{
    addAndMakeVisible (directionButton);
    addKnob ("Clk Mul", "Multiply the clock speed");
    addKnob ("Shuffle", "Sets the shuffle amount +/-100%");
    addKnob ("Start", "Sets the start step");
    addKnob ("Size", "Sets the step Size");
    addKnob ("Velo", "Sets the base velocity value");
    addKnob ("Gate", "Sets the gate factor value");
    addKnob ("Reset", resetTooltip);
    addKnob ("P-Shift", "Shift the pitch values");
    addAndMakeVisible (veloGlobalStep);
    addAndMakeVisible (gateGlobalStep);
    setOpaque (true);
}

void M5816Seq_CtrlPanel::attachSelectors (juce::AudioProcessorValueTreeState& state)
{
    // AcidSeq_CtrlPanel binds its direction button to the same name, so two such strips given one
    // state share this setting.
    directionButton.attachSelectorRow (state, "seq_dir");
    veloGlobalStep.attachSelectorRow (state, "seqctrl_velo_globalstep");
    gateGlobalStep.attachSelectorRow (state, "seqctrl_gate_globalstep");
}

void M5816Seq_CtrlPanel::resized()
{
    const auto [W, H, H2, half, rest] = frame();
    juce::ignoreUnused (H);

    const auto m = trunc ((float) H2 * 0.013f);
    const auto dx = trunc ((float) W * 0.06f);
    const auto dH = juce::jmax (0, trunc ((float) H2 * 0.15f));
    const auto gap = gapOf (H2, 0.021f);
    const auto kh = juce::jmax (0, trunc ((float) H2 * 0.16f));
    const auto inset = trunc ((float) rest * 0.1f);
    const auto colW = juce::jmax (0, rest - 2 * inset);
    // D is the height set aside for a selector with its top margin, and E is that margin, capped
    // at D so that gh cannot go below zero. H2 = 610 gives kh = 97, D = 76, E = 10 and a selector
    // 66 high.
    const auto D = juce::jmax (0, trunc ((float) kh * 0.79f));
    const auto E = juce::jmin (D, trunc ((float) D * 0.135f));

    directionButton.setBounds (dx, m, juce::jmax (0, W - 2 * dx), dH);

    // Continuing with H2 = 610 and a gap of 12: m = 7 and dH = 91 give y1 = 7 + 91 + 12 + 9 = 119,
    // and y3 = 119 + 2 * 109 = 337.
    const auto y1 = m + dH + gap + trunc ((float) dH * 0.1f);
    const auto y3 = y1 + 2 * (kh + gap);

    getKnob ("Shuffle").setBounds (inset, y1, colW, kh);
    getKnob ("P-Shift").setBounds (rest + inset, y1, juce::jmax (0, half - 2 * inset), kh);
    getKnob ("Start").setBounds (inset, y1 + kh + gap, colW, kh);
    getKnob ("Size").setBounds (rest + inset, y1 + kh + gap, colW, kh);
    getKnob ("Velo").setBounds (inset, y3, colW, kh);
    getKnob ("Gate").setBounds (rest + inset, y3, colW, kh);

    // Follows the third knob row: 337 + 97 + 10 + 1 = 445 in the example, which puts "Reset" at
    // 445 + 12 + 66 = 523.
    const auto gy = y3 + kh + E + 1;
    const auto gh = juce::jmax (0, D - E);
    const auto gw = juce::jmax (0, colW - 2 * trunc ((float) colW * 0.1f));
    veloGlobalStep.setBounds (inset, gy, gw, gh);
    gateGlobalStep.setBounds (rest + inset, gy, gw, gh);

    getKnob ("Reset").setBounds (inset, gy + gap + gh, colW, kh);
}

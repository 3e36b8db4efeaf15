/*
 * Builds and places the knobs and the two switches for a pair of sequencer strips that share one
 * layout. The concrete classes hold no logic: they pass their proportions and the text of the
 * switches' second button to the common base, which applies them in its constructor and on each
 * resize.
 */
#include "gui/sequencers/ctrl/Step16Seq_CtrlPanel.h"

GlobalStepCtrlStrip::GlobalStepCtrlStrip (const Metrics& m, const juce::String& secondSwitchText)
    : SeqCtrlStripBase (0),
      metrics (m)
{
    addKnob ("Clk Mul", "Multiply the clock speed");
    addKnob ("Shuffle", "Sets the shuffle amount +/-100%");
    addKnob ("Velo", "Sets the base velocity value");
    addKnob ("Gate", "Sets the gate factor value");
    addKnob ("Reset", resetTooltip);
    addKnob ("P-Shift", "Shift the pitch values");
    addAndMakeVisible (veloGlobalStep);
    addAndMakeVisible (gateGlobalStep);

    for (auto* row : { &veloGlobalStep, &gateGlobalStep })
        row->getButton (1)->setButtonText (secondSwitchText);

    setOpaque (true);
}

void GlobalStepCtrlStrip::attachSelectors (juce::AudioProcessorValueTreeState& state)
{
    veloGlobalStep.attachSelectorRow (state, "seqctrl_velo_globalstep");
    gateGlobalStep.attachSelectorRow (state, "seqctrl_gate_globalstep");
}

void GlobalStepCtrlStrip::resized()
{
    const auto [W, H, H2, half, rest] = frame();
    juce::ignoreUnused (H);

    // Worked through for a 200 x 200 Step16 strip: rest is 100 and H2 194, so inset is 20, m 9,
    // gap 4, kh 50, t 25, u 3 and colW 60. The second row starts at y2 = 63 and "Reset" at 63 + 50
    // + 25 + 4 = 142.
    const auto inset = trunc ((float) rest * metrics.inset);
    const auto m = trunc ((float) H2 * metrics.top);
    const auto gap = gapOf (H2, metrics.gap);
    const auto kh = juce::jmax (0, trunc ((float) H2 * metrics.knob));
    const auto t = juce::jmax (0, trunc ((float) kh * metrics.switches));
    // The space above a switch is taken out of its band t, so changing u does not move the "Reset"
    // knob.
    const auto u = juce::jmin (t, trunc ((float) t * 0.135f));
    const auto colW = juce::jmax (0, rest - 2 * inset);
    const auto y2 = m + kh + gap;

    getKnob ("Shuffle").setBounds (inset, m, colW, kh);
    // The two widths differ only when the strip's width is odd, and then by one pixel: at 201 the
    // columns are 61 wide and the narrow knob 60.
    getKnob ("P-Shift").setBounds (rest + inset, m, metrics.narrowPitchShift ? juce::jmax (0, half - 2 * inset) : colW, kh);
    getKnob ("Velo").setBounds (inset, y2, colW, kh);
    getKnob ("Gate").setBounds (rest + inset, y2, colW, kh);
    veloGlobalStep.setBounds (inset, y2 + kh + u, colW, t - u);
    gateGlobalStep.setBounds (rest + inset, y2 + kh + u, colW, t - u);
    getKnob ("Reset").setBounds (inset, y2 + kh + t + gap, colW, kh);
}

Step16Seq_CtrlPanel::Step16Seq_CtrlPanel()
    : GlobalStepCtrlStrip ({ 0.205f, 0.05f, 0.023f, 0.261f, 0.5f, true }, "Step")
{
}

EuclidSeq_CtrlPanel::EuclidSeq_CtrlPanel()
    : GlobalStepCtrlStrip ({ 0.2f, 0.025f, 0.025f, 0.265f, 0.55f, false }, "Track")
{
}

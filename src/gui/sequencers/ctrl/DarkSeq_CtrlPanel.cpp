/*
 * Stacks two framed groups of selectors, one for each half of the steps, above three rows of
 * knobs. resized() works from top to bottom: the first group's bottom edge fixes its frame, that
 * frame's height sets where the second group starts, and the bounds of the combined path decide
 * where the knobs begin. The same path is kept for paint(), which strokes it as the frames.
 */
#include "gui/sequencers/ctrl/DarkSeq_CtrlPanel.h"

#include <cmath>

#include "gui/sequencers/HexaColours.h"

namespace
{
    /** The nearest integer, ties to even. */
    int nearest (double x) { return (int) std::nearbyint (x); }
}

DarkSeq_CtrlPanel::DarkSeq_CtrlPanel()
    : SeqCtrlStripBase (1)
{
    for (auto* row : { &direction1, &direction2 })
    {
        row->buildDarkSeqDirTpButton (true);
        addAndMakeVisible (row);
    }

    setUpCtrlLabel (stepLabel1, "Step  1-8");
    setUpCtrlLabel (stepLabel2, "Step  9-16");

    for (auto* row : { &octave1, &octave2 })
    {
        row->buildDarkSeqDirTpButton (false);
        addAndMakeVisible (row);
    }

    setUpCtrlLabel (octLabel1, "Oct Up/Down  1-8");
    setUpCtrlLabel (octLabel2, "Oct Up/Down  9-16");

    addKnob ("Clk Mul", "Multiply the clock speed");
    addKnob ("Shuffle", "Sets the shuffle amount +/-100%");
    addKnob ("Velo", "Sets the base velocity value");
    addKnob ("Gate", "Sets the gate factor value");
    addKnob ("Knob Range", "Sets the octave range of the step knobs");
    setUpCtrlLabel (knobRangeLabel, "Knob Range");
    addAndMakeVisible (knobRangeButton);
    addKnob ("Reset", resetTooltip);
    addKnob ("P-Shift", "Shift the pitch values");
    setOpaque (true);
}

DarkSeq_CtrlPanel::~DarkSeq_CtrlPanel()
{
    // These are the labels that went through setUpCtrlLabel() and so point to paramLabelLaf;
    // another label set up there has to be added to this list.
    for (auto* label : { &stepLabel1, &stepLabel2, &octLabel1, &octLabel2, &knobRangeLabel })
        label->setLookAndFeel (nullptr);
}

void DarkSeq_CtrlPanel::setUpCtrlLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&paramLabelLaf.get());
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, themePalette->scheme (5, schemeIndex));
    label.setColour (juce::Label::textColourId, hexa::lighten ((*themePalette)[111], 1.0f / 2.3f));
    label.setOpaque (true);
}

void DarkSeq_CtrlPanel::attachSelectors (juce::AudioProcessorValueTreeState& state)
{
    direction1.attachSelectorRow (state, "darkseq_dir1");
    direction2.attachSelectorRow (state, "darkseq_dir2");
    octave1.attachSelectorRow (state, "darkseq_oct1");
    octave2.attachSelectorRow (state, "darkseq_oct2");
    knobRangeButton.attachSelectorRow (state, "darkseq_knobrng");
}

void DarkSeq_CtrlPanel::paint (juce::Graphics& g)
{
    // The base paints first so that the frame lines end up on top of it.
    SeqCtrlStripBase::paint (g);

    // The path has no content until resized() has built it.
    if (! groupBox.isEmpty())
    {
        g.setColour (hexa::lighten (themePalette->scheme (5, schemeIndex), 1.0f / 1.2f));
        g.strokePath (groupBox, juce::PathStrokeType (1.0f));
    }
}

void DarkSeq_CtrlPanel::resized()
{
    // The path is a member that addBox() appends to, so without this the frames of earlier sizes
    // would stay in it.
    groupBox.clear();
    groupBox.setUsingNonZeroWinding (true);

    const auto W = getWidth(), H = getHeight();
    // The left column gets the odd pixel: W = 101 gives half = 50 and rest = 51. The right column
    // starts at rest, which is why "P-Shift" takes its width from half.
    const auto half = juce::jmin (trunc ((float) W * 0.5f), W), rest = W - half;
    const auto gap1 = gapOf (H, 0.013f), gap2 = gapOf (H, 0.018f), gap3 = gapOf (H, 0.022f);

    const auto inset = trunc ((float) W * 0.085f);
    const auto rowW = juce::jmax (0, W - 2 * inset);
    const auto lh = juce::jmax (0, trunc ((float) H * 0.038f));
    const auto bh = juce::jmax (0, (int) ((double) H * 0.061));

    // One group: caption, direction row, octave row; returns the octave row's bottom.
    const auto placeGroup = [&] (juce::Label& label, DarkSeqDirTpButton& direction, DarkSeqDirTpButton& octave, int y)
    {
        label.setBounds (inset, y, rowW, lh);
        direction.setBounds (inset, y + lh + gap1, rowW, bh);
        octave.setBounds (inset, direction.getBottom() + gap1, rowW, bh);
        return octave.getBottom();
    };

    const auto boxX = (float) ((double) W * 0.03);
    const auto boxW = (float) ((double) W - 2.0 * ((double) W * 0.03));
    const auto addBox = [&] (double top, double bottom)
    {
        groupBox.addRoundedRectangle (boxX, (float) top, boxW, (float) (bottom - top), 2.0f);
    };

    // For W = 200, H = 600, gap1 = 7 and gap3 = 13: the caption starts at 9 and is 22 high, the
    // direction row covers 38 to 74 and the octave row 81 to 117. That makes b1 = 130 and t1 = 2.
    const auto b1 = (double) (placeGroup (stepLabel1, direction1, octave1, gap1 + nearest ((double) W * 0.01)) + gap3);
    const auto t1 = juce::jmin (b1, (double) W * 0.01);
    addBox (t1, b1);

    // The space between the frames is 9% of the first frame's height: 130 + 0.09 * 128 = 141.52 in
    // the example. The second group then starts at nearest (141.52) + 7 = 149, and its octave row
    // ends at 257, so b2 = 270.
    const auto y2 = b1 + 0.09 * (b1 - t1);
    addBox (y2, y2 + (b1 - t1));
    const auto b2 = (double) (placeGroup (stepLabel2, direction2, octave2, nearest (y2) + gap1) + gap3);
    addBox (juce::jmin (y2, b2), b2);

    const auto box = groupBox.getBounds();
    // Must come after both groups are in the path, as its bounds give the lower edge. Here that is
    // 268 + 2, and with gap2 = 10 and an extra 4 the knobs start at 284. With kh = 94 the next
    // rows follow at 388 and 492.
    const auto y = nearest (box.getHeight()) + nearest (box.getY()) + gap2 + trunc ((float) bh * 0.113f);
    const auto kh = juce::jmax (0, trunc ((float) H * 0.158f));
    const auto inset2 = trunc ((float) rest * 0.11f);
    const auto colW = juce::jmax (0, rest - 2 * inset2);

    getKnob ("Shuffle").setBounds (inset2, y, colW, kh);
    getKnob ("P-Shift").setBounds (rest + inset2, y, juce::jmax (0, half - 2 * inset2), kh);
    getKnob ("Velo").setBounds (inset2, y + kh + gap2, colW, kh);
    getKnob ("Gate").setBounds (rest + inset2, y + kh + gap2, colW, kh);
    getKnob ("Knob Range").setBounds (inset2, y + 2 * (kh + gap2), colW, kh);
    getKnob ("Reset").setBounds (rest + inset2, y + 2 * (kh + gap2), colW, kh);
}

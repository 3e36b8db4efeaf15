/*
 * Runs a row of sixteen pitch knobs, each with a label below that follows its value. The
 * constructor sets the range and looks, attachParameters binds a knob before linking its label,
 * and resized() places both from the column rectangles the owner has set.
 */
#include "gui/sequencers/m5816/M5816Seq_Pitchx16Panel.h"

M5816Seq_Pitchx16Panel::M5816Seq_Pitchx16Panel()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setKnobName ("Pitch");
        knob.setCompactLayout();
        knob.getMainKnob().setLookAndFeel (&knobLaf.get());
        knob.setKnobTooltip ("Set the pitch value");
        pitchrow::setPitchRange (knob);

        pitchrow::setupNoteLabel (*this, noteLabels[i], pitchLabelLaf.get());
    }

    setOpaque (true);
}

M5816Seq_Pitchx16Panel::~M5816Seq_Pitchx16Panel()
{
    // The looks belong to the shared holders, not to the knobs and labels, so the pointers are
    // cleared before those holders let go.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].getMainKnob().setLookAndFeel (nullptr);
        noteLabels[i].setLookAndFeel (nullptr);
    }
}

void M5816Seq_Pitchx16Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int n = 1; n <= stepgrid::numSteps; ++n)
    {
        auto& knob = knobs[(size_t) n - 1];
        knob.attachModulatableKnob (state, "m5816_pitch" + juce::String (n));
        pitchrow::followPitch (*this, knob, noteLabels[(size_t) n - 1]);
    }
}

void M5816Seq_Pitchx16Panel::resized()
{
    const auto H = getHeight();
    const auto w0 = stepgrid::firstWidth (columns);
    const auto colH = columns.isEmpty() ? 0 : columns.getReference (0).getHeight();
    // The knob height follows the column width, while the gap follows the full column height. For
    // w0 58, H 149 and colH 467, kh is 82 and gap is 8: the knob is 74 high and the label starts
    // at 83 with 66. Without columns, colH is 0.
    const auto kh = juce::jmin ((int) ((float) w0 * 1.43f), juce::jmax (0, H));
    const auto gap = juce::jmin (juce::jmax (2, (int) ((float) colH * 0.019f)), kh);
    const auto t = juce::jmin (1, H - kh);

    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        const auto x = stepgrid::columnX (columns, i);
        knobs[(size_t) i].setBounds (x, gap, w0, kh - gap);
        noteLabels[(size_t) i].setBounds (x + 1, kh + t, juce::jmax (0, w0 - 2), H - kh - t);
    }
}

void M5816Seq_Pitchx16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        pitchrow::colourKnob (knobs[i], *themePalette, schemeIndex, themePalette->scheme (13, schemeIndex));
        pitchrow::colourNoteLabel (noteLabels[i], *themePalette, schemeIndex);
    }

    repaint();
}

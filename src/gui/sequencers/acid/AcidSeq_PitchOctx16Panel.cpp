/*
 * Builds one column per step from a pitch knob, a note label below it and an octave selector, and
 * binds the knobs and selectors to numbered parameters. The owner supplies the column rectangles
 * before it sizes the panel, because resized() takes its x positions and widths from them. A shift
 * works through the controls: their values are read, rotated and written back with notification,
 * so bound parameters follow what is on screen.
 */
#include "gui/sequencers/acid/AcidSeq_PitchOctx16Panel.h"

#include "gui/sequencers/steps/PitchRowParts.h"

AcidSeq_PitchOctx16Panel::AcidSeq_PitchOctx16Panel()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setKnobName ("Pitch");
        knob.setCompactLayout();
        knob.getMainKnob().setLookAndFeel (&noLabelKnobLaf.get());
        knob.setKnobTooltip ("Set the step pitch value");
        pitchrow::setPitchRange (knob);

        pitchrow::setupNoteLabel (*this, noteLabels[i], pitchLabelLaf.get());

        auto& oct = octSliders[i];
        addAndMakeVisible (oct);
        oct.setLookAndFeel (&octSliderLaf.get());
        oct.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        oct.setTooltip ("Sets the step octave +/- 2octaves");
        // Opaque means JUCE paints nothing behind the slider, which holds up because
        // OctSlider::paint begins by filling its whole area.
        oct.setOpaque (true);
    }

    setOpaque (true);
}

AcidSeq_PitchOctx16Panel::~AcidSeq_PitchOctx16Panel()
{
    // The octave bindings were made on these sliders, so they are released before the sliders are
    // changed.
    octAttachments.clear();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        // Components do not own their look and feel, so each control lets go of its pointer before
        // the shared objects held by this panel are released.
        knobs[i].getMainKnob().setLookAndFeel (nullptr);
        octSliders[i].setLookAndFeel (nullptr);
        noteLabels[i].setLookAndFeel (nullptr);
    }
}

void AcidSeq_PitchOctx16Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old bindings first keeps a second call from leaving two attachments on one
    // slider.
    octAttachments.clear();

    for (int n = 1; n <= stepgrid::numSteps; ++n)
    {
        // Parameter names count from 1 and the arrays from 0: n = 1 binds "seq_pitch1" to
        // knobs[0].
        const auto i = (size_t) n - 1;
        knobs[i].attachModulatableKnob (state, "seq_pitch" + juce::String (n));

        // Without a "seq_oct" parameter of this number nothing is stored and the slider stays
        // unbound, so a position in octAttachments need not equal the step index.
        if (auto attachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, "seq_oct" + juce::String (n), octSliders[i]))
            octAttachments.push_back (std::move (attachment));

        pitchrow::followPitch (*this, knobs[i], noteLabels[i]);
    }
}

void AcidSeq_PitchOctx16Panel::shiftSteps (int direction)
{
    // Pitches and octaves are copied in full before anything is written; moving values control by
    // control would overwrite a neighbour not yet read.
    auto records = pitchrow::readRecords (knobs);
    std::array<double, stepgrid::numSteps> octaves {};

    for (size_t i = 0; i < octaves.size(); ++i)
        octaves[i] = octSliders[i].getValue();

    stepgrid::rotate (records, direction);
    stepgrid::rotate (octaves, direction);
    pitchrow::writeRecords (knobs, records);

    for (size_t i = 0; i < octaves.size(); ++i)
        octSliders[i].setValue (octaves[i], juce::sendNotification);
}

void AcidSeq_PitchOctx16Panel::resized()
{
    const auto H = juce::jmax (0, getHeight());
    const auto w0 = stepgrid::firstWidth (columns);
    const auto colH = columns.isEmpty() ? 0 : columns.getReference (0).getHeight();

    // The gap scales with the column height, which spans all the rows and not just this one. For
    // colH = 500, H = 205 and w0 = 40: gap = 9, K = 57, t1 = 9, N = 13 and t2 = 1. The knob covers
    // y 9 to 57, the label 58 to 70, and the octave selector 80 to 204.
    const auto gap = juce::jmax (2, (int) ((float) colH * 0.019f));
    const auto K = juce::jmin ((int) ((float) w0 * 1.43f), H);
    const auto t1 = juce::jmin (K, gap);
    const auto N = juce::jmin ((int) ((float) (K - t1) * 0.28f), H - K);
    const auto t2 = juce::jmin (1, N);

    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        const auto x = stepgrid::columnX (columns, i);
        knobs[(size_t) i].setBounds (x, t1, w0, K - t1);
        noteLabels[(size_t) i].setBounds (x + 1, K + t2, juce::jmax (w0 - 2, 0), juce::jmax (0, N - t2));

        juce::Rectangle<int> oct (x, K + N, w0, juce::jmax (0, H - K - N));
        oct.removeFromTop (juce::jmin (gap, oct.getHeight()));
        oct.removeFromTop (juce::jmin (1, oct.getHeight()));
        oct.removeFromBottom (juce::jmin (1, oct.getHeight()));
        octSliders[(size_t) i].setBounds (oct);
    }
}

void AcidSeq_PitchOctx16Panel::applyColourScheme()
{
    const auto bg = themePalette->scheme (9, schemeIndex);
    backgroundColour = bg.getARGB();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        pitchrow::colourKnob (knobs[i], *themePalette, schemeIndex, themePalette->scheme (13, schemeIndex));
        pitchrow::colourNoteLabel (noteLabels[i], *themePalette, schemeIndex);

        auto& oct = octSliders[i];
        oct.setColour (juce::Slider::backgroundColourId, bg);
        oct.setColour (juce::Slider::thumbColourId, getAccentColour());
        oct.setColour (juce::Slider::rotarySliderOutlineColourId, themePalette->scheme (29, schemeIndex));
        // Unselected cells are filled in the background colour, so just their outlines show.
        oct.setColour (juce::Slider::rotarySliderFillColourId, bg);
    }

    repaint();
}

/*
 * Shows an octave knob with a read-out beneath it, on a rounded plate. The read-out shares the
 * knob's value object, so it follows the knob without a handler of its own. Binding ends by
 * applying the power state, which enables the knob and shows or hides the read-out. Layout stores
 * the plate as a path, and painting draws it.
 */
#include "gui/midifx/KovaMidiFX_Oct.h"

#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxOctData.h"

KovaMidiFX_Oct::KovaMidiFX_Oct (MidiFxOctData& data)
{
    setUnitIdentity (MidiFxUnitType::Octave, "Octave", 0.12, &data);
    const auto& p = *themePalette;

    addAndMakeVisible (octaveKnob);
    octaveKnob.setKnobName ("Oct");
    octaveKnob.setBackgroundColour (p[112]);
    octaveKnob.setModKnobOutlineColour (p[119]);
    octaveKnob.getMainKnob().setColour (juce::Slider::thumbColourId, p[118]);
    octaveKnob.setKnobTooltip ("Shift the octave of incoming midi notes +/- 2.");

    addAndMakeVisible (octaveValueLabel);
    octaveValueLabel.setLookAndFeel (&valueLaf.get());
    octaveValueLabel.setJustificationType (juce::Justification::centred);
    octaveValueLabel.setColour (juce::Label::backgroundColourId, p[112]);
    octaveValueLabel.setColour (juce::Label::textColourId, MidiFxColours::lightened (p[111], 0.43478262f));
    // The text shares the knob's value, so an editable label would write typed text straight into
    // the knob.
    octaveValueLabel.setEditable (false);
    // Both now refer to one underlying value. JUCE delivers such changes asynchronously, so the
    // label may follow the knob a moment later.
    octaveValueLabel.getTextValue().referTo (octaveKnob.getMainKnob().getValueObject());

    setOpaque (true);
}

KovaMidiFX_Oct::~KovaMidiFX_Oct()
{
    // The label does not own its look-and-feel, so the pointer is cleared before the style can go.
    octaveValueLabel.setLookAndFeel (nullptr);
}

void KovaMidiFX_Oct::attachOctUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_oct_onoff");
    octaveKnob.attachModulatableKnob (state, "fx_oct");
    setUnitEnabled (powerButton.getToggleState());
}

void KovaMidiFX_Oct::resetUnit()
{
    resetHeader();
    octaveKnob.resetModulation (0.0);
}

void KovaMidiFX_Oct::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);
    readModulatableKnob (octaveKnob, unitTree, "fx_oct");
}

void KovaMidiFX_Oct::setUnitEnabled (bool on)
{
    octaveKnob.setEnabled (on);
    // The read-out disappears when the unit is off, whereas the knob stays visible but disabled.
    octaveValueLabel.setVisible (on);
}

void KovaMidiFX_Oct::paint (juce::Graphics& g)
{
    paintWithPlate (g, platePath);
}

void KovaMidiFX_Oct::resized()
{
    layoutHeader();
    // Emptied before the early return, so a minimised unit has no old plate to draw.
    platePath.clear();

    if (isMinimised())
        return;

    const auto W = getWidth(), H = getHeight();
    const auto bx = bodyArea.getX(), by = bodyArea.getY(), bw = bodyArea.getWidth(), bh = bodyArea.getHeight();

    // Side margins come from the whole panel's width and are at least one pixel. With W = 110 and
    // bw = 100 each is 9, which makes the knob 82 wide.
    const auto k = juce::jmax (0, bw - 2 * juce::jmax (1, (int) (0.09 * W)));
    const auto knobX = bx + bw / 2 - k / 2;
    const auto knobY = (int) (0.12 * H);
    const auto knobH = (int) (1.15 * bw);
    octaveKnob.setBounds (knobX, knobY, k, knobH);

    platePath.addRoundedRectangle ((float) (bx + 0.06 * bw), (float) (by + 0.035 * bh), (float) juce::jmax (0.0, 0.88 * bw),
                                   (float) juce::jmax (0.0, 0.93 * bh), 2.0f);

    const auto plateBottom = juce::roundToInt (by + 0.035 * bh) + juce::roundToInt (0.93 * bh);
    const auto knobBottom = knobY + knobH;
    // The read-out gets what lies between knob and plate bottom. A gap of 30 gives e = 4 and a
    // height of 22; a knob reaching past the plate gives a height of 0.
    const auto gap = juce::jmax (0, plateBottom - knobBottom);
    const auto e = (int) (0.15 * gap);
    octaveValueLabel.setBounds (knobX + 1, juce::jmin (plateBottom, knobBottom) + e, juce::jmax (0, k - 2),
                                juce::jmax (0, gap - 2 * e));
}

/*
 * Shows and edits one sequencer step: its LED, pitch knob with note name, lock toggle and two
 * columns of radio buttons. A click on a radio button sets a hidden slider, whose attachment
 * carries the value to the parameter; a change from the parameter takes the way back through the
 * slider's callback and lights the button. The note name follows the pitch knob in the same manner
 * once the parameters are attached. Colour schemes go from the step down to its button columns.
 */
#include "gui/sequencers/dark/DarkSeq_StepUnit.h"

#include "gui/kit/DisplayScale.h"
#include "gui/sequencers/HexaColours.h"
#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"
#include "gui/sequencers/steps/PitchRowParts.h"

StepLed::StepLed()
{
    // Opaque fits the full fill in paint. The buffered image is redrawn only after a repaint,
    // which setLit therefore has to ask for.
    setOpaque (true);
    setBufferedToImage (true);
}

void StepLed::setLit (bool on)
{
    lit = on;
    repaint();
}

void StepLed::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (lit ? onColour : offColour));
}

//==============================================================================
namespace
{
    using B = juce::Button;

    struct ButtonEntry
    {
        const char* text;
        const char* tooltip;
        int edges;
    };

    // The order carries meaning: entries 0 to 2 form the first column, 3 to 5 the second, and the
    // place within a column is the value stored in its slider. Moving an entry changes which value
    // its button writes. The edges join each button to its neighbours in this same arrangement.
    const std::array<ButtonEntry, DarkSeq_StepButton::numButtons> buttonTable {
        { { "On", "This step will be triggered", B::ConnectedOnRight | B::ConnectedOnBottom },
          { "Off", "This step will not be triggered", B::ConnectedOnRight | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "Skip", "This step will be skipped", B::ConnectedOnRight | B::ConnectedOnTop },
          { "Cont", "Normal step", B::ConnectedOnLeft | B::ConnectedOnBottom },
          { "Jump", "Jump step", B::ConnectedOnLeft | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "Stop", "Sequencer will stop here", B::ConnectedOnLeft | B::ConnectedOnTop } }
    };
}

DarkSeq_StepButton::DarkSeq_StepButton()
{
    for (auto* slider : { &sliderA, &sliderB })
        slider->setRange (0.0, 2.0, 1.0);

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = buttons[(size_t) i];
        const auto& entry = buttonTable[(size_t) i];
        // Button 4, "Jump", belongs to slider B with choice 1.
        auto& slider = i < 3 ? sliderA : sliderB;
        const auto choice = i % 3;
        addAndMakeVisible (button);
        button.setButtonText (entry.text);
        button.setTooltip (entry.tooltip);
        button.setConnectedEdges (entry.edges);
        // JUCE looks for group members among the children of the same parent, so each step can use
        // the same two ids without switching off buttons in another step.
        button.setRadioGroupId (i < 3 ? 1000 : 1001);
        button.setLookAndFeel (&stepButtonLaf.get());
        button.setClickingTogglesState (true);
        button.setOpaque (true);
        // Capturing the slider by reference works because it is a member of the same non-copyable
        // object as the button. The comparison keeps a click on the current choice from sending
        // another change.
        button.onClick = [&slider, choice]
        {
            if ((int) slider.getValue() != choice)
                slider.setValue (choice, juce::sendNotificationSync);
        };
    }

    sliderA.onValueChange = [this] { lightFrom (0); };
    sliderB.onValueChange = [this] { lightFrom (1); };
    // Both sliders start at 0, so the first button of each column is lit to match, without a
    // notification that would count as a click.
    buttons[0].setToggleState (true, juce::dontSendNotification);
    buttons[3].setToggleState (true, juce::dontSendNotification);
    setOpaque (true);
    applyColourScheme();
}

DarkSeq_StepButton::~DarkSeq_StepButton()
{
    // The attachments refer to the sliders and must be gone before these are.
    attachments.clear();

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void DarkSeq_StepButton::lightFrom (int column)
{
    // Column 1 with value 2 gives button 2 + 3 = 5, "Stop". The radio group turns off the column's
    // other buttons, and the missing notification keeps onClick from writing the value back to the
    // slider.
    const auto a = (int) getHiddenSlider (column).getValue();

    // Outside 0..2 no button is chosen.
    if (juce::isPositiveAndBelow (a, 3))
        if (auto& button = buttons[(size_t) (a + 3 * column)]; ! button.getToggleState())
            button.setToggleState (true, juce::dontSendNotification);
}

void DarkSeq_StepButton::attachParameters (juce::AudioProcessorValueTreeState& state, int index)
{
    // Parameter names count from 1, so index 0 binds "darkseq_buttona1".
    const auto n = juce::String (index + 1);

    if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, "darkseq_buttona" + n, sliderA))
        attachments.push_back (std::move (a));

    if (auto b = makeAttachmentIfPresent<KovaSliderAttachment> (state, "darkseq_buttonb" + n, sliderB))
        attachments.push_back (std::move (b));

    // A slider that already held the parameter's value sends no change when it is attached, so the
    // buttons are lit once from the values themselves.
    for (int column = 0; column < 2; ++column)
    {
        const auto value = (int) getHiddenSlider (column).getValue();

        if (juce::isPositiveAndBelow (value, 3))
            buttons[(size_t) (value + 3 * column)].setToggleState (true, juce::dontSendNotification);
    }
}

void DarkSeq_StepButton::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void DarkSeq_StepButton::resized()
{
    // The truncated cells are centred in the space left over. At 90 x 92, cw is 44, h 90 and rh
    // 29, which gives x = 1 and y = 2; button 4 then lands at (45, 31).
    const auto W = juce::jmax (0, getWidth());
    const auto cw = (int) ((float) W * 0.49f);
    const auto h = juce::jmax (0, getHeight() - 2);
    const auto rh = (int) ((float) h * 0.33f);
    const auto x = (W - 2 * cw) / 2;
    const auto y = (h - 3 * rh) / 2 + 1;

    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds (x + (i / 3) * cw, y + (i % 3) * rh, juce::jmax (0, cw), juce::jmax (0, rh));
}

void DarkSeq_StepButton::applyColourScheme()
{
    const auto bg = themePalette->scheme (9, schemeIndex);
    backgroundColour = bg.getARGB();

    for (auto& button : buttons)
    {
        // A chosen button swaps the roles: the accent becomes its fill, and a darkened background
        // colour its text.
        button.setColour (juce::TextButton::buttonOnColourId, getAccentColour());
        button.setColour (juce::TextButton::buttonColourId, bg);
        button.setColour (juce::TextButton::textColourOffId, getAccentColour());
        button.setColour (juce::TextButton::textColourOnId, hexa::darken (bg, 0.625f));
    }

    repaint();
}

//==============================================================================
DarkSeq_StepUnit::DarkSeq_StepUnit()
{
    pitchKnob.setKnobName ("Pitch");
    pitchKnob.setCompactLayout();
    pitchKnob.getMainKnob().setLookAndFeel (&knobLaf.get());
    pitchKnob.setKnobTooltip ("Sets the step pitch value");

    for (auto* label : { &noteLabel, &numberLabel })
    {
        label->setLookAndFeel (&stepLabelLaf.get());
        label->setJustificationType (juce::Justification::centred);
        label->setOpaque (true);
    }

    noteLabel.setText ("C", juce::dontSendNotification);
    numberLabel.setText ("1", juce::dontSendNotification);

    lockButton.setButtonText ("Lock");
    lockButton.setTooltip ("If lock, this step will ignore randomize action");
    lockButton.setLookAndFeel (&lockLaf.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setOpaque (true);

    for (auto* child : std::initializer_list<juce::Component*> { &led, &pitchKnob, &noteLabel, &numberLabel, &lockButton, &stepButtons })
        addAndMakeVisible (child);

    setOpaque (true);
    applyColourScheme();
}

DarkSeq_StepUnit::~DarkSeq_StepUnit()
{
    // Released while the lock button it refers to still exists.
    lockAttachment.reset();
    pitchKnob.getMainKnob().setLookAndFeel (nullptr);
    noteLabel.setLookAndFeel (nullptr);
    numberLabel.setLookAndFeel (nullptr);
    lockButton.setLookAndFeel (nullptr);
}

void DarkSeq_StepUnit::attachParameters (juce::AudioProcessorValueTreeState& state, int index)
{
    const auto n = juce::String (index + 1);
    pitchKnob.attachModulatableKnob (state, "darkseq_pitch" + n);
    stepButtons.attachParameters (state, index);
    lockAttachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, "darkseq_lock" + n, lockButton);
    // This callback is installed after the knob has taken the parameter's value, so the label
    // needs one update by hand.
    pitchKnob.getMainKnob().onValueChange = [this] { updateNoteLabel(); };
    updateNoteLabel();
}

void DarkSeq_StepUnit::setStepIndex (int index)
{
    stepIndex = index;
    numberLabel.setText (juce::String (index + 1), juce::dontSendNotification);
}

void DarkSeq_StepUnit::updateNoteLabel()
{
    // The range is read anew on each call, and a change of range alone reaches the label only when
    // someone calls this again.
    const auto* panel = findParentComponentOfClass<KovaQuilt2_DarkPanel>();
    const auto range = panel != nullptr ? panel->getKnobRange() : 0;
    const auto v = (float) pitchKnob.getMainKnob().getValue();
    // Adding 0.9999 before the floor rounds up to the next semitone but forgives tiny float
    // errors. With range 0, a pitch of 0.5 gives floor (6.9999) = 6 and 0.51 gives floor (7.1199)
    // = 7. With range 4, a pitch of 1 gives 60, whose remainder of 0 names the same note as 0.
    const auto n = juce::jlimit (0, 60, (int) std::floor ((float) (range + 1) * v * 12.0f + 0.9999f));
    noteLabel.setText (noteNameThroughScale (n % 12, this), juce::dontSendNotification);
}

void DarkSeq_StepUnit::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void DarkSeq_StepUnit::resized()
{
    auto r = getLocalBounds().reduced (1);
    const auto w = juce::jmax (0, r.getWidth());
    // The remove calls shrink the rectangle they are called on, so the order matters: r is the
    // lower part from here on, and top is what remains beside the left column. A unit of 82 x 202
    // gives r 80 x 200, top 114 high, below 86 high and left 32 wide.
    auto top = r.removeFromTop (juce::jmin (r.getHeight(), (int) ((float) r.getHeight() * 0.573f)));
    const auto th = top.getHeight();
    const auto below = r;
    const auto g = juce::jmin (below.getHeight(), juce::jmax ((int) ((float) below.getHeight() * 0.02f), 1));

    auto left = top.removeFromLeft (juce::jmin (w, (int) ((float) w * 0.41f)));
    const auto lw = left.getWidth();
    const auto knobInset = (int) ((float) th * 0.045f);
    pitchKnob.setBounds (top.withTrimmedTop (knobInset).withTrimmedBottom (knobInset));

    stepButtons.setBounds (r.getX() + 1, below.getY() + g + 1, juce::jmax (w - 2, 0), juce::jmax (below.getHeight() - g - 2, 0));

    const auto upper = left.removeFromTop (juce::jmin (th, (int) ((float) th * 0.6f)));
    const auto t6 = upper.getHeight();
    // Only the part under upper is left by now. In the example above, upper is 68 high and lower
    // 46.
    const auto lower = left;
    const auto lw1 = lw - juce::jmin (lw, 1);
    const auto x = upper.getX(), y = upper.getY();

    const auto i = (int) ((float) lw1 * 0.1f);
    const auto gl = juce::jmin (lower.getHeight(), (int) ((float) lower.getHeight() * 0.2f));
    noteLabel.setBounds (x + i, lower.getY() + gl + 1, juce::jmax (lw1 - 2 * i, 0), juce::jmax (lower.getHeight() - gl - 2, 0));

    const auto t3 = juce::jmin (t6, (int) ((float) t6 * 0.5f));
    numberLabel.setBounds (x, y, lw - juce::jmin (lw, (int) ((float) lw * 0.5f)), t3 - juce::jmin (t3, (int) ((float) t3 * 0.2f)));

    auto ledArea = juce::Rectangle<int> (x, y + t3, lw, t6 - t3)
                       .reduced ((int) ((float) lw * 0.2f), (int) ((float) (t6 - t3) * 0.1f));
    // Trimming width and height after the inset keeps the top left corner and leaves a flat bar:
    // 20 x 28 becomes 15 x 6 in the example.
    ledArea.setWidth (ledArea.getWidth() - juce::jmin (ledArea.getWidth(), (int) ((float) ledArea.getWidth() * 0.25f)));
    ledArea.setHeight (ledArea.getHeight() - juce::jmin (ledArea.getHeight(), (int) ((float) ledArea.getHeight() * 0.81f)));
    led.setBounds (ledArea);

    // The lock takes the space between LED and note label, so both must have their bounds first.
    // When they meet or overlap, the area starts from a height of 0 instead of a negative one.
    const auto lockTop = juce::jmin (noteLabel.getY(), led.getBottom());
    lockButton.setBounds (juce::Rectangle<int> (x, lockTop, lw1, juce::jmax (noteLabel.getY() - led.getBottom(), 0))
                              .reduced ((int) ((float) lw1 * 0.2f), (int) ((float) lw1 * 0.175f)));
}

void DarkSeq_StepUnit::applyColourScheme()
{
    const auto s = schemeIndex;
    const auto& palette = *themePalette;
    backgroundColour = palette.scheme (9, s).getARGB();

    // The index has to be set before the call, because the buttons read their own copy of it.
    stepButtons.schemeIndex = s;
    stepButtons.applyColourScheme();

    pitchrow::colourKnob (pitchKnob, palette, s, palette.scheme (13, s));
    pitchrow::colourNoteLabel (noteLabel, palette, s);
    numberLabel.setColour (juce::Label::backgroundColourId, palette.scheme (9, s));
    numberLabel.setColour (juce::Label::textColourId, palette.scheme (49, s));

    lockButton.setColour (juce::TextButton::buttonOnColourId, getAccentColour());
    lockButton.setColour (juce::TextButton::buttonColourId, palette.scheme (33, s));
    lockButton.setColour (juce::TextButton::textColourOffId, palette.scheme (41, s).withAlpha ((juce::uint8) 0xCC));
    lockButton.setColour (juce::TextButton::textColourOnId, getAccentColour().brighter (0.1f));
    repaint();
}

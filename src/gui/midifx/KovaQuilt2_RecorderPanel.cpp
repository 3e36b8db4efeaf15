/*
 * Runs a panel that arms a MIDI recorder and offers the finished take for dragging. A click on the
 * record button writes the recorder's armed flag and starts a poll; once the flag is down again
 * the poll ends, and the icon and hint appear if a take is ready. Separately, the recorder's Value
 * tells whether recording runs, and an asynchronous update then hides the old take or the button
 * itself. One second after construction, a delayed start sets the button's visibility from that
 * Value and, inside a SeqModeHost, first puts the children back in order.
 */
#include "gui/midifx/KovaQuilt2_RecorderPanel.h"

#include "gui/kit/KitLayout.h"
#include "gui/kit/SeqModeHost.h"
#include "midifx/MidiRecData.h"

namespace
{
    const juce::Colour labelTextColour (0x7ffdede4);
    const juce::Colour lightTone (0xfffdede4);
    const juce::Colour recordOnColour (0xffe95464);

    using kit::trunc;

    /** The rectangle without its bottom n pixels (at most its height). */
    juce::Rectangle<int> withoutBottom (juce::Rectangle<int> r, int n)
    {
        r.removeFromBottom (n);
        return r;
    }
}

KovaQuilt2_RecorderPanel::KovaQuilt2_RecorderPanel (MidiRecData& recorderData)
    : data (&recorderData)
{
    addAndMakeVisible (dragItem);
    // addAndMakeVisible has just shown the icon, but there is no take to drag yet.
    dragItem.setVisible (false);

    setUpLabel (titleLabel, "Midi Recorder", 0.9f, "Medium");
    setUpLabel (lengthLabel, "Record Length", 0.7f, "Regular");
    setUpLabel (hintLabel, "Drag and drop this icon to\nyour host's midi/inst track", 0.26f, "Regular");
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    hintLabel.setVisible (false);

    setUpRecordButton();
    setUpLengthKnob();

    recordingValue.referTo (data->takeValue);
    // Listening begins after referTo, so the switch to the recorder's source calls nothing back.
    // The button's first state comes from runDelayedStart instead.
    recordingValue.addListener (this);
    setOpaque (true);

    delayedStart.start (startDelayMs, [this] { runDelayedStart(); });
}

KovaQuilt2_RecorderPanel::~KovaQuilt2_RecorderPanel()
{
    // The poll and any queued update go first, so neither can reach a panel that is being taken
    // apart; AsyncUpdater also expects nothing pending when it is destroyed.
    stopTimer (armTimer);
    cancelPendingUpdate();
    lengthAttachment.reset();
    recordingValue.removeListener (this);

    // The components do not own their looks, and JUCE asserts when a LookAndFeel is destroyed
    // while a component still refers to it.
    for (auto* label : { &titleLabel, &lengthLabel, &hintLabel })
        label->setLookAndFeel (nullptr);

    recordButton.setLookAndFeel (nullptr);
    lengthKnob.setLookAndFeel (nullptr);
}

void KovaQuilt2_RecorderPanel::setUpLabel (juce::Label& label, const juce::String& text, float fontSize,
                                           const juce::String& fontFace)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&labelLook.get());
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setColour (juce::Label::backgroundColourId, (*themePalette)[5]);
    label.setColour (juce::Label::textColourId, labelTextColour);
    label.getProperties().set ("fontsize", fontSize);
    label.getProperties().set ("fontface", fontFace);
}

void KovaQuilt2_RecorderPanel::setUpRecordButton()
{
    addAndMakeVisible (recordButton);
    recordButton.setLookAndFeel (&recordButtonLook.get());
    recordButton.setClickingTogglesState (true);
    recordButton.setColour (juce::TextButton::buttonColourId, (*themePalette)[5]);
    recordButton.setColour (juce::TextButton::buttonOnColourId, recordOnColour);
    recordButton.setColour (juce::TextButton::textColourOffId, lightTone.withAlpha (0.3f));
    recordButton.setColour (juce::TextButton::textColourOnId, recordOnColour);
    recordButton.setOpaque (true);
    recordButton.setTooltip ("1: Press host sequencer stop button, 2: Sets the recording length, "
                             "3: Turn on this button, 4: Press the host play button");
    // The button toggles itself before onClick runs, so getToggleState is already the new state.
    // Switching off by hand starts the poll too: its next tick finds the flag down and shows a
    // take if one is ready.
    recordButton.onClick = [this]
    {
        data->armed.exchange (recordButton.getToggleState());
        startTimer (armTimer, armPollMs);
    };
}

void KovaQuilt2_RecorderPanel::setUpLengthKnob()
{
    addAndMakeVisible (lengthKnob);
    lengthKnob.setLookAndFeel (&numbBoxLook.get());
    lengthKnob.setName ("RecLeng");
    lengthKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    lengthKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    lengthKnob.setRange (0.0, 127.0, 1.0);
    // The angles run clockwise from the top: 1.3 pi to 2.7 pi is a sweep of 252 degrees, centred
    // on twelve o'clock.
    lengthKnob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    lengthKnob.setColour (juce::Slider::backgroundColourId, (*themePalette)[5]);
    lengthKnob.setColour (juce::Slider::textBoxTextColourId, (*themePalette)[111].brighter (1.3f));
    lengthKnob.setColour (juce::Slider::textBoxOutlineColourId, (*themePalette)[111].brighter (0.1f));
    lengthKnob.setOpaque (true);
}

void KovaQuilt2_RecorderPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The old attachment lets go of the knob before the new one is made; a plain assignment would
    // have both bound to it for a moment.
    lengthAttachment.reset();
    lengthAttachment = std::make_unique<KovaSliderAttachment> (state, "record_leng",
                                                                                              lengthKnob);
    // Set after the attachment exists, so that this text wins over one the attachment may install.
    // 0 reads "----" and 4 reads "4 Bar"; updateText then refreshes the value already shown.
    lengthKnob.textFromValueFunction = [] (double value)
    {
        return value == 0.0 ? juce::String ("----") : juce::String ((int) value) + " Bar";
    };
    lengthKnob.updateText();
}

void KovaQuilt2_RecorderPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5]);
}

// Each removeFrom call shrinks the rectangle it is called on, so the later fractions apply to what
// is left and reordering the steps moves everything below. The row's height is the exception,
// being a share of the full panel height.
void KovaQuilt2_RecorderPanel::layoutChildren()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    auto area = getLocalBounds().reduced (trunc (W * 0.03f), trunc (H * 0.033f));

    titleLabel.setBounds (area.removeFromTop (trunc ((float) area.getHeight() * 0.13f)));
    area.removeFromTop (trunc ((float) area.getHeight() * 0.17f));

    auto row = area.removeFromTop (trunc (H * 0.31f));
    const auto rowRight = row.getRight();
    auto right = row.removeFromRight (trunc ((float) row.getWidth() * 0.5f));
    const auto left = row;

    recordButton.setBounds (left.reduced (trunc ((float) left.getWidth() * 0.2f), 0));

    const auto labelPart = right.removeFromTop (trunc ((float) right.getHeight() * 0.45f));
    lengthLabel.setBounds (withoutBottom (labelPart, trunc ((float) labelPart.getHeight() * 0.25f)));

    const auto knobPart = right.reduced (trunc ((float) right.getWidth() * 0.15f), 0);
    lengthKnob.setBounds (withoutBottom (knobPart, trunc ((float) knobPart.getHeight() * 0.2f)));

    const auto bottom = area.removeFromBottom (trunc ((float) area.getHeight() * 0.8f));
    // The icon is centred on the record button's half, but a little wider than a plain inset would
    // suggest: a half 100 wide gives d = 100 - 2 * 27 = 46, and the icon starts 5 left of the
    // button's edge.
    const auto d = juce::jmax (0, left.getWidth() - 2 * trunc ((float) left.getWidth() * 0.27f));
    const auto inset = trunc ((float) bottom.getHeight() * 0.1f);
    const auto itemX = recordButton.getX() - trunc ((float) d * 0.11f);
    dragItem.setBounds (itemX, bottom.getY() + inset, d, juce::jmax (0, bottom.getHeight() - 2 * inset));

    // Capped at the row's right edge, so the hint's width, rowRight - hintX, cannot become
    // negative in a narrow panel.
    const auto hintX = juce::jmin (itemX + d + trunc ((float) d * 0.15f), rowRight);
    hintLabel.setBounds (hintX, bottom.getY(), rowRight - hintX, bottom.getHeight());
}

void KovaQuilt2_RecorderPanel::timerCallback (int timerId)
{
    if (timerId != armTimer || data->armed.load())
        return;

    stopTimer (armTimer);

    // Without a notification, as onClick would write the armed flag and start the poll again.
    if (recordButton.getToggleState())
        recordButton.setToggleState (false, juce::dontSendNotification);

    showTake (data->takeReady.load());
}

void KovaQuilt2_RecorderPanel::valueChanged (juce::Value&)
{
    // Several changes in a row end in one update, which reads the Value when it runs and not as it
    // was at each change.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void KovaQuilt2_RecorderPanel::handleAsyncUpdate()
{
    if (readRecordingValue() != 1)
        recordButton.setVisible (true);
    else if (recordButton.getToggleState())
        showTake (false); // a new take is being recorded
    else
        recordButton.setVisible (false); // no arming while the transport runs
}

void KovaQuilt2_RecorderPanel::showControls()
{
    removeAllChildren();

    for (auto* child : std::initializer_list<juce::Component*> { &dragItem, &titleLabel, &lengthLabel, &hintLabel,
                                                                &recordButton, &lengthKnob })
        addAndMakeVisible (child);

    // The loop has made every child visible, the icon and hint included, so they are hidden again
    // afterwards. The record button stays visible until the caller sets it.
    showTake (false);
    layoutChildren();
}

void KovaQuilt2_RecorderPanel::runDelayedStart()
{
    if (findParentComponentOfClass<SeqModeHost>() != nullptr)
        showControls();

    // Must follow showControls, which shows the button whatever the Value says.
    recordButton.setVisible (readRecordingValue() == 0);
}

int KovaQuilt2_RecorderPanel::readRecordingValue() const
{
    // Goes through text, so a Value that is still void, or holds no leading number, reads as 0,
    // which counts as not recording.
    return recordingValue.toString().getIntValue();
}

void KovaQuilt2_RecorderPanel::showTake (bool shouldShow)
{
    dragItem.setVisible (shouldShow);
    hintLabel.setVisible (shouldShow);
}

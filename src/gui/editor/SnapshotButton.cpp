/*
 * Builds a row of radio buttons and keeps it in step with one parameter through a hidden slider. A
 * click goes from the button to the slider and on to the attachment; a change from elsewhere
 * arrives at the slider and reaches the button by way of a timer. Both paths share currentIndex: a
 * click writes it before the slider moves, so the timer callback that follows finds nothing left
 * to do.
 */
#include "SnapshotButton.h"

namespace
{
    // Index 0 is joined only on its right, index 11 only on its left and those between on both
    // sides, so the row reads as one strip.
    int connectedEdgesOf (int i)
    {
        const auto left = juce::Button::ConnectedOnLeft;
        const auto right = juce::Button::ConnectedOnRight;

        if (i == 0)
            return right;

        return i == SnapButtonBase::numSnapshots - 1 ? left : left | right;
    }
}

SnapshotButton::SnapshotButton()
{
    for (int i = 0; i < SnapButtonBase::numSnapshots; ++i)
    {
        auto& b = *(buttons[(size_t) i] = std::make_unique<SnapButtonBase> (i));
        addAndMakeVisible (b);
        b.setRadioGroupId (radioGroupId);
        b.setLookAndFeel (&seqDirButtonLaf.get());
        b.setClickingTogglesState (true);
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::buttonColourId, (*themePalette)[5 + schemeIndex]);
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setTooltip ("Select the snapshot, drag & drop one of snap button to other button for copy and paste");
        // buttonClicked() parses this text back into the index, so it has to stay a plain number,
        // one above i.
        b.setButtonText (juce::String (i + 1));
        b.setConnectedEdges (connectedEdgesOf (i));
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    hiddenSlider.setName ("Snapshot");
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    setOpaque (true);
}

SnapshotButton::~SnapshotButton()
{
    // The timer and the attachment go first, while the slider and the buttons they work on still
    // exist.
    stopTimer (0);
    attachment.reset();
    hiddenSlider.removeListener (this);

    // The buttons let go of the shared look before the member that holds it is destroyed.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void SnapshotButton::attach (juce::AudioProcessorValueTreeState& state)
{
    attachment = std::make_unique<KovaSliderAttachment> (state, "snapshot_snap", hiddenSlider);
    parameter = state.getParameter ("snapshot_snap");
    // Clamped because it indexes buttons on the next line.
    currentIndex = juce::jlimit (0, SnapButtonBase::numSnapshots - 1, (int) hiddenSlider.getValue());
    buttons[(size_t) currentIndex]->setToggleState (true, juce::dontSendNotification);
}

void SnapshotButton::buttonClicked (juce::Button* b)
{
    // A button that the radio group switches off can report a click too; only the lit one selects.
    if (b == nullptr || ! b->getToggleState())
        return;

    const auto n = b->getButtonText().getIntValue();

    if (n != currentIndex + 1 && n - 1 >= 0)
    {
        // A click is a whole gesture, as a button's attachment makes one: a step of the undo
        // history of its own, and an edit the host may record.
        currentIndex = n - 1;

        if (parameter != nullptr)
            parameter->beginChangeGesture();

        // Sent synchronously so that the slider's listeners run between the begin and the end of
        // the gesture.
        hiddenSlider.setValue (n - 1, juce::sendNotificationSync);

        if (parameter != nullptr)
            parameter->endChangeGesture();
    }
}

void SnapshotButton::sliderValueChanged (juce::Slider*)
{
    startTimer (0, 100);
}

void SnapshotButton::timerCallback (int)
{
    const auto a = (int) hiddenSlider.getValue();

    // No notification is sent, so lighting the button does not come back as a click with a gesture
    // of its own. The range check guards the array access.
    if (a != currentIndex && a >= 0 && a < SnapButtonBase::numSnapshots)
    {
        currentIndex = a;
        buttons[(size_t) a]->setToggleState (true, juce::dontSendNotification);
    }
}

void SnapshotButton::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void SnapshotButton::resized()
{
    layoutChildren();
}

void SnapshotButton::layoutChildren()
{
    // One pixel stays free on each side. For a width of 602, innerWidth is 600, a cell is 49 (49.2
    // cut), the row takes 588 and x0 is 1 + 6 = 7, which leaves 7 pixels on the right as well.
    const auto innerWidth = juce::jmax (0, getWidth() - 2);
    const auto innerHeight = juce::jmax (0, getHeight() - 2);
    const auto cell = (int) (0.082 * innerWidth);
    const auto x0 = 1 + (int) (0.5 * (innerWidth - SnapButtonBase::numSnapshots * cell));

    for (int i = 0; i < SnapButtonBase::numSnapshots; ++i)
        buttons[(size_t) i]->setBounds (x0 + i * cell, 1, cell, innerHeight);
}

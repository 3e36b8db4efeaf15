/*
 * Drives sixteen toggle buttons from the row's own mouse handlers, which find the button under the
 * pointer and set its look and state by hand. The handlers share current, the button last found,
 * and dragState, the state a press produced and a drag spreads. Presses, drags and shifts change
 * buttons with a synchronous notification, which runs onClick, and with it the lock write where
 * one is installed. A drag relies on centreY, so resized has to run first.
 */
#include "gui/sequencers/steps/Buttonx16Panel.h"

Buttonx16Panel::Buttonx16Panel (int kind, const juce::String& caption, const juce::String& tooltip)
    : ownerKind (kind)
{
    // Both conditions must hold: a "Lock" row of kind 1, or a row of kind 0 with another caption,
    // gets no onClick and writes no flags.
    const auto writesLocks = caption == "Lock" && (kind == 0 || kind == 2 || kind == 3);

    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible (button);
        button.setButtonText (caption);
        button.setLookAndFeel (&stepButtonLaf.get());
        // The row handles the mouse.
        button.setInterceptsMouseClicks (false, false);
        button.setClickingTogglesState (true);
        button.setTooltip (tooltip);
        button.setOpaque (true);

        if (writesLocks)
            button.onClick = [this, i] { writeLockFlag (i); };
    }

    // The buttons let the mouse through, so the tooltip is looked up on the row and has to be set
    // here too.
    setTooltip (tooltip);
    setOpaque (true);
}

Buttonx16Panel::~Buttonx16Panel()
{
    attachments.clear();

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void Buttonx16Panel::writeLockFlag (int step)
{
    auto* owner = stepgrid::findOwner<StepLockOwner> (*this, [this] (const StepLockOwner& o) { return o.lockOwnerKind == ownerKind; });

    // Without an owner of this kind the button still toggles, but no lock flag is stored.
    if (owner != nullptr)
        owner->storeStepLock (step, buttons[(size_t) step].getToggleState());
}

void Buttonx16Panel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId)
{
    // A second attach replaces the set: one button never drives two ids.
    attachments.clear();

    // Ids count from 1 and buttons from 0, so baseId + "1" drives buttons[0]. Ids that yield no
    // attachment are skipped, so a position in attachments need not equal the step.
    for (int n = 1; n <= stepgrid::numSteps; ++n)
        if (auto attachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, baseId + juce::String (n), buttons[(size_t) n - 1]))
            attachments.push_back (std::move (attachment));
}

void Buttonx16Panel::shiftSteps (int direction)
{
    std::array<double, stepgrid::numSteps> values {};

    // All states are read before any is written, so no button is overwritten before its state has
    // been copied.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = buttons[i].getToggleState() ? 1.0 : 0.0;

    stepgrid::rotate (values, direction);

    for (size_t i = 0; i < values.size(); ++i)
        buttons[i].setToggleState (values[i] != 0.0, juce::sendNotificationSync);
}

void Buttonx16Panel::resized()
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
        buttons[(size_t) i].setBounds (cellFor (i));

    // Drags test at this height, so a pointer that strays above or below the row still finds its
    // column.
    centreY = juce::jmax (0, getHeight()) / 2;
}

void Buttonx16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto& button : buttons)
    {
        button.setColour (juce::TextButton::buttonOnColourId, getAccentColour());
        button.setColour (juce::TextButton::buttonColourId, themePalette->scheme (33, schemeIndex));
        button.setColour (juce::TextButton::textColourOffId, themePalette->scheme (41, schemeIndex));
        button.setColour (juce::TextButton::textColourOnId, themePalette->scheme (37, schemeIndex));
    }

    repaint();
}

//==============================================================================
juce::TextButton* Buttonx16Panel::buttonAt (juce::Point<int> p)
{
    for (auto& button : buttons)
        if (button.getBounds().contains (p))
            return &button;

    return nullptr;
}

void Buttonx16Panel::mouseMove (const juce::MouseEvent& e)
{
    // The old highlight is cleared before the new lookup, so at most one button looks hovered, and
    // none does over a gap.
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);

    current = buttonAt (e.getPosition());

    if (current != nullptr)
        current->setState (juce::Button::buttonOver);
}

void Buttonx16Panel::mouseEnter (const juce::MouseEvent& e)
{
    current = buttonAt (e.getPosition());

    if (current != nullptr)
    {
        current->setState (juce::Button::buttonOver);
        current->repaint();
    }
}

void Buttonx16Panel::mouseExit (const juce::MouseEvent&)
{
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);

    current = nullptr;
}

void Buttonx16Panel::mouseDown (const juce::MouseEvent& e)
{
    current = buttonAt (e.getPosition());

    if (current == nullptr)
        return;

    current->setToggleState (! current->getToggleState(), juce::sendNotificationSync);
    // Read back after the notification, so a drag spreads the state the button really ended up
    // with.
    dragState = current->getToggleState();
}

void Buttonx16Panel::mouseDrag (const juce::MouseEvent& e)
{
    // Only the horizontal position counts.
    auto* found = buttonAt ({ e.x, centreY });

    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);

    // The state is assigned, not flipped, so crossing a button twice leaves it as the first pass
    // did. If a press turned step 2 on, dragging over 3 and 4 turns them on, and one already on
    // sends nothing.
    if (found != nullptr && found != current)
        found->setToggleState (dragState, juce::sendNotificationSync);

    current = found;
}

void Buttonx16Panel::mouseUp (const juce::MouseEvent&)
{
    current = nullptr;
}

/*
 * Lays out a randomize and a clear button and passes their clicks to the nearest enclosing
 * KovaStepLfo_ControlTarget. No step is changed here: the target gets the row number, which action
 * is meant and a fixed 1.0f. Colours are set separately in refreshColours(), which the constructor
 * does not call.
 */
#include "gui/modulation/KovaMod_RndRstButton.h"

#include "gui/kit/KitLayout.h"
#include "gui/modulation/KovaStepLfo_ControlTarget.h"

KovaMod_RndRstButton::KovaMod_RndRstButton()
{
    const char* const texts[] = { "R", "C" };
    const char* const tips[] = { "Randomize: Randomizes target parameter velues", "Clear: Clears target parameter values" };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setButtonText (texts[i]);
        button.setTooltip (tips[i]);
        button.setLookAndFeel (&*look);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // row is read at click time, so it may be set after construction; with no target among the
        // parents a click does nothing.
        button.onClick = [this, randomize = i == 0]
        {
            if (auto* frame = findParentComponentOfClass<KovaStepLfo_ControlTarget>())
                frame->randomizeRow (row, randomize, 1.0f);
        };
    }

    setOpaque (true);
}

KovaMod_RndRstButton::~KovaMod_RndRstButton()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void KovaMod_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaMod_RndRstButton::resized()
{
    layoutChildren();
}

void KovaMod_RndRstButton::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    // The second button takes the rest: at 70 wide, b is 33, c is 3 and d is 0, so it starts at 36
    // and is 34 wide.
    const auto b = juce::jmax (kit::trunc (0.48f * (float) W), 0);
    const auto c = juce::jmax (kit::trunc (0.05f * (float) W), 1);
    const auto d = kit::trunc ((float) (W - 2 * b - c) * 0.5f);
    buttons[0].setBounds (d, 0, b, H);
    const auto x = juce::jmin (W, d + b + c);
    buttons[1].setBounds (x, 0, juce::jmax (W - x, 0), H);
}

void KovaMod_RndRstButton::refreshColours()
{
    const auto base = getBaseColour();
    const auto background = (*themePalette)[5 + schemeIndex];

    for (auto& button : buttons)
    {
        button.setColour (juce::TextButton::buttonColourId, base);
        button.setColour (juce::TextButton::buttonOnColourId, background);
        button.setColour (juce::TextButton::textColourOnId, base);
        button.setColour (juce::TextButton::textColourOffId, background);
    }
}

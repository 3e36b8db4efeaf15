/*
 * Lets the user switch a row of step toggles by clicking or by swiping along it. During a drag the
 * pointer is projected onto the row, so the swipe continues when the hand drifts above, below or
 * before it. The currentToggle pointer ties the mouse handlers together: a drag acts when the
 * toggle changes, and entering or leaving the row clears it.
 */
#include "gui/modulation/KovaStepLfo_StepOnOffPanel.h"

#include "gui/modulation/ModPanelSupport.h"

KovaStepLfo_StepOnOffPanel::KovaStepLfo_StepOnOffPanel()
    : KovaStepLfo_ToggleRowBase ({ "steponoff", "onoff_step", true, false },
                                 "Step On/Off :If this is inactive, that step will not generate any of Mod signal")
{
    setToggleLook (&*look);

    const auto base = getBaseColour();
    const auto background = (*themePalette)[5 + schemeIndex];

    for (auto& toggle : toggles)
    {
        toggle.setColour (juce::TextButton::buttonOnColourId, base);
        toggle.setColour (juce::TextButton::buttonColourId, background);
        toggle.setColour (juce::TextButton::textColourOnId, base);
        toggle.setColour (juce::TextButton::textColourOffId, background);
    }
}

KovaStepLfo_StepOnOffPanel::~KovaStepLfo_StepOnOffPanel()
{
    // The base class's toggles outlive the look member, so they must drop it before it is
    // destroyed.
    setToggleLook (nullptr);
}

void KovaStepLfo_StepOnOffPanel::mouseEnter (const juce::MouseEvent&)
{
    currentToggle = nullptr;
}

void KovaStepLfo_StepOnOffPanel::mouseExit (const juce::MouseEvent&)
{
    // The last swiped toggle goes back to its normal drawing state before it is forgotten.
    if (currentToggle != nullptr)
        currentToggle->setState (juce::Button::buttonNormal);

    currentToggle = nullptr;
}

void KovaStepLfo_StepOnOffPanel::mouseDrag (const juce::MouseEvent& e)
{
    const auto first = toggles.front().getBounds();
    const auto last = toggles.back().getBounds();
    auto x = e.getPosition().x;

    // With a first toggle starting at 10, a pointer at -5 counts as 10.
    if (x < first.getX())
        x = first.getX();
    else if (x > last.getRight())
        x = last.getRight();

    // The middle of the row replaces the pointer's own height; before the first layout the columns
    // hold no usable position.
    const auto y = laidOut ? columns.front().getY() + columns.front().getHeight() / 2 : 0;
    auto* toggle = toggleAt ({ x, y });

    // Between toggles the last one stays remembered, so crossing a gap and returning to it doesn't
    // act twice.
    if (toggle == nullptr || toggle == currentToggle)
        return;

    applySwipeTo (*toggle);
    currentToggle = toggle;
}

void KovaStepLfo_StepOnOffPanel::refreshColours()
{
    const auto base = getBaseColour();
    const auto background = (*themePalette)[5 + schemeIndex];

    for (auto& toggle : toggles)
    {
        toggle.setColour (juce::TextButton::buttonOnColourId, base);
        // The control panel fills its background from this same palette entry.
        toggle.setColour (juce::TextButton::buttonColourId, background);
        toggle.setColour (juce::TextButton::textColourOnId, modpanel::lightened (base, 1.0f / 1.5f));
        toggle.setColour (juce::TextButton::textColourOffId, base.withAlpha ((juce::uint8) 0x7f));
    }
}

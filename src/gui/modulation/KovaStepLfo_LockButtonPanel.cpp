/*
 * Keeps a row of per-step toggles and reports their states as one array after a short pause. A
 * click starts a countdown under a single timer id, and when it runs out timerCallback reads all
 * the toggles and hands the flags to the listener. Dragging goes through the base class's swipe
 * helper, with currentToggle remembering where the pointer was last.
 */
#include "gui/modulation/KovaStepLfo_LockButtonPanel.h"

#include "gui/modulation/ModPanelSupport.h"

KovaStepLfo_LockButtonPanel::KovaStepLfo_LockButtonPanel()
    : KovaStepLfo_ToggleRowBase ({ "steplock", "lock_step", false, true },
                                 "Step Lock: With this turned on, that step will ignore any waveform change or randomize action")
{
    setToggleLook (&*look);
    refreshColours();

    for (int i = 0; i < numSteps; ++i)
    {
        auto& toggle = toggles[(size_t) i];
        toggle.setComponentID ("lock" + juce::String (i + 1));
        // Starting a running timer restarts its interval: clicks at 0 and 60 ms give one report at
        // about 160 ms.
        toggle.onClick = [this] { startTimer (lockTimerId, lockDelayMs); };
    }
}

KovaStepLfo_LockButtonPanel::~KovaStepLfo_LockButtonPanel()
{
    stopTimer (lockTimerId);
    // The toggles belong to the base class and outlive the look member, so they must let go of it
    // here.
    setToggleLook (nullptr);
}

KovaStepLfo_LockButtonPanel::LockFlags KovaStepLfo_LockButtonPanel::getLockFlags() const
{
    LockFlags locked {};

    for (size_t i = 0; i < locked.size(); ++i)
        locked[i] = toggles[i].getToggleState();

    return locked;
}

void KovaStepLfo_LockButtonPanel::mouseDrag (const juce::MouseEvent& e)
{
    auto* toggle = toggleAt (e.getPosition());

    if (toggle != nullptr && toggle != currentToggle)
        applySwipeTo (*toggle);

    // Null is stored too, so leaving a toggle and coming back swipes it again, while moving within
    // it doesn't.
    currentToggle = toggle;
}

void KovaStepLfo_LockButtonPanel::refreshColours()
{
    const auto base = getBaseColour();
    const auto& palette = *themePalette;

    for (auto& toggle : toggles)
    {
        toggle.setColour (juce::TextButton::buttonOnColourId, modpanel::scaled (base, 1.0f / 1.1f));
        toggle.setColour (juce::TextButton::buttonColourId, palette[89]);
        toggle.setColour (juce::TextButton::textColourOnId, palette[89]);
        toggle.setColour (juce::TextButton::textColourOffId, base.withAlpha ((juce::uint8) 0x61));
    }
}

void KovaStepLfo_LockButtonPanel::timerCallback (int timerID)
{
    if (timerID != lockTimerId)
        return;

    // JUCE timers repeat until stopped, so this makes the countdown run once.
    stopTimer (lockTimerId);

    // Calling an empty std::function throws, so an unconnected row skips the report.
    if (onLockFlagsChanged)
        onLockFlagsChanged (getLockFlags());
}

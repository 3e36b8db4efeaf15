#include "gui/modulation/MomentaryButton.h"

#include "gui/kit/KitHost.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/modulation/KovaQuilt2_MacroButtonPanel.h"

juce::PopupMenu MomentaryButton::buildModeMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Momentary", true, momentary);
    menu.addItem (2, "Toggle", true, ! momentary);
    return menu;
}

void MomentaryButton::applyModeMenuResult (int result)
{
    momentary = result == 1;

    if (momentary && getToggleState())
        setToggleState (false, juce::sendNotification);

    storeMode();
}

void MomentaryButton::storeMode()
{
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_MacroButtonPanel>())
        panel->storeButtonMode (index, momentary);
}

void MomentaryButton::showModeMenu()
{
    auto* host = findHostComponent (*this);

    // Without a window there is no menu; the current mode is stored all the same.
    if (host == nullptr)
    {
        storeMode();
        return;
    }

    const auto width = (float) host->getWidth();
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (width * 0.075f))
                             .withStandardItemHeight ((int) (width * 0.026f))
                             .withTargetComponent (this);

    buildModeMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<MomentaryButton> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->applyModeMenuResult (result);
    });
}

void MomentaryButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showModeMenu();
        return;
    }

    // Both modes flip the state on a press; a momentary button flips back on release.
    setToggleState (! getToggleState(), juce::sendNotification);
}

void MomentaryButton::mouseUp (const juce::MouseEvent&)
{
    // The release ends the press's action: a part of its step, not a step of its own.
    if (momentary && getToggleState())
    {
        const KovaUserAction release (*this, KovaUserAction::Step::joins);
        setToggleState (false, juce::sendNotification);
    }
}

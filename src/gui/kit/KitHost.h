#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a widget needs of the window it sits in: the component its menus, call-outs and message
    windows open inside, and the message window shown there. The plug-in window implements it; a
    widget finds it among its ancestors, so the kit knows nothing of the window's class.
    [message thread] */
class KitHost
{
public:
    virtual ~KitHost() = default;

    /** The component menus, call-out boxes and message windows open inside. */
    virtual juce::Component& getHostComponent() noexcept = 0;

    /** The window in the message-window slot, or null before the first message. */
    virtual juce::Component* getMessageWindow() const noexcept = 0;

    /** Asks "Overwrite existing file?" in the system's confirmation window pointing at target;
        onAnswer gets 0 ("Overwrite") or 1 ("Save as new"). For a question without a panel of its
        own to answer it. */
    virtual void askOverwrite (juce::Component& target, std::function<void (int)> onAnswer) = 0;
};

/** The host component of the first KitHost above component, or null outside one. */
inline juce::Component* findHostComponent (const juce::Component& component)
{
    auto* host = component.findParentComponentOfClass<KitHost>();
    return host != nullptr ? &host->getHostComponent() : nullptr;
}

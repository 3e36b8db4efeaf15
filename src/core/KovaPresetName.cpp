#include "core/KovaPresetName.h"

KovaPresetName::KovaPresetName (const juce::String& initialName)
    : name (initialName),
      shown (juce::var (initialName))
{
}

KovaPresetName::~KovaPresetName()
{
    cancelPendingUpdate();
}

juce::String KovaPresetName::get() const
{
    const juce::ScopedLock sl (lock);
    return name;
}

void KovaPresetName::set (const juce::String& newName)
{
    {
        const juce::ScopedLock sl (lock);
        name = newName;
    }

    publish();
}

void KovaPresetName::markModified()
{
    {
        const juce::ScopedLock sl (lock);

        if (name.containsChar ('*'))
            return;

        name = (name.isEmpty() ? juce::String ("Preset") : name) + "*";
    }

    publish();
}

void KovaPresetName::publish()
{
    // Without a message manager there is no message thread, and no other thread to share with.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
        return;
    }

    triggerAsyncUpdate();
}

void KovaPresetName::handleAsyncUpdate()
{
    // The newest name is shown, whichever thread set it last.
    shown = get();
}

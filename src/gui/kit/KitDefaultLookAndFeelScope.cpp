#include "gui/kit/KitDefaultLookAndFeelScope.h"

KitDefaultLookAndFeelScope::Holder::Holder()
{
    // The message thread, or a thread holding its lock (a VST3 wrapper on Linux makes and
    // deletes the window so).
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
}

KitDefaultLookAndFeelScope::Holder::~Holder()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    // The last holder goes: JUCE must not keep pointing at the shared look, which may go with it.
    // A default that someone else installed meanwhile is theirs to keep.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    juce::Typeface::clearTypefaceCache();
}

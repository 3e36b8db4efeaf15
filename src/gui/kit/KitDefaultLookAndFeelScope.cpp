#include "gui/kit/KitDefaultLookAndFeelScope.h"

KitDefaultLookAndFeelScope::Holder::Holder()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
}

KitDefaultLookAndFeelScope::Holder::~Holder()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

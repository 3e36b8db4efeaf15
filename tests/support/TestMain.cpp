#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "support/ScratchFolder.h"

int main (int argc, char** argv)
{
    redirectHomeToScratch();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}

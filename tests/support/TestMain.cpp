/*
 * Runs the tests with JUCE started after the scratch home is set and shut down before it is
 * deleted.
 */
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "support/ScratchFolder.h"

int main (int argc, char** argv)
{
    const ScratchHome home;
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    return result;
}

#include "TestOnOwnDisplay.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    /** Set in the process the test starts on a display of its own. */
    constexpr auto onOwnDisplay = "KOVA_ON_OWN_DISPLAY";
}

bool isOnOwnDisplay()
{
    return juce::SystemStats::getEnvironmentVariable (onOwnDisplay, {}).isNotEmpty();
}

void runCurrentTestOnNewDisplay (int timeoutSeconds)
{
    if (! juce::File ("/usr/bin/xvfb-run").existsAsFile())
        GTEST_SKIP() << "needs xvfb-run";

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto firstDisplay = 1000 + juce::Random::getSystemRandom().nextInt (30000);
    juce::ChildProcess child;

    // coreutils' timeout ends the test, and xvfb-run its display with it.
    const auto started = child.start (juce::StringArray { "xvfb-run", "-a", "-n", juce::String (firstDisplay),
                                                          "env", juce::String (onOwnDisplay) + "=1",
                                                          "timeout", juce::String (timeoutSeconds), self.getFullPathName(),
                                                          juce::String ("--gtest_filter=") + info->test_suite_name() + "." + info->name() });
    ASSERT_TRUE (started) << "the test could not be started on a display of its own";

    // Read as it comes, up to the end: a failing run's output may not fit in the pipe.
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (10000);

    if (output.contains ("[  SKIPPED ]"))
        GTEST_SKIP() << output;

    EXPECT_EQ (child.getExitCode(), 0u) << output;
}

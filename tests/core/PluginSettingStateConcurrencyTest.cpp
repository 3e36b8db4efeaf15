#include <gtest/gtest.h>

#include "SettingsSaveRounds.h"

#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <thread>

// A host that runs two instances of the plug-in may save their settings on two threads at once:
// the saves of one process keep each other out as those of two processes do.
TEST (PluginSettingsThreads, TwoThreadsSavingAtOnceKeepEveryChange)
{
    const ScratchFolder configHome, steps;
    const std::string oldConfigHome = std::getenv ("XDG_CONFIG_HOME") != nullptr ? std::getenv ("XDG_CONFIG_HOME") : "";
    setenv ("XDG_CONFIG_HOME", configHome.getFolder().getFullPathName().toRawUTF8(), 1);

    SettingsSaveRounds::Outcome tp, snap;
    std::thread first ([&] { tp = SettingsSaveRounds::saveInStep ("midimap_tp", steps.getFolder(), "tp", "snap"); });
    std::thread second ([&] { snap = SettingsSaveRounds::saveInStep ("midimap_snap", steps.getFolder(), "snap", "tp"); });
    first.join();
    second.join();

    setenv ("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);

    for (const auto& outcome : { tp, snap })
    {
        EXPECT_EQ (outcome.lost, 0);
        EXPECT_EQ (outcome.failed, 0);
        EXPECT_FALSE (outcome.stalled);
    }
}

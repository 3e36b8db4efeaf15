#include <gtest/gtest.h>

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "JuceHostSupport.h"
#include "core/ParameterTable.h"
#include "support/CaseName.h"
#include "support/MessageLoop.h"

#include <random>
#include <thread>

// The built VST3 in JUCE's own VST3 host, as a validator's state test drives it: the host sets a
// parameter from a thread of its own, then restores the state it saved on its message thread, and
// reads every value a moment later. Meanwhile the plug-in's message thread may be telling the host
// of a value (the host's own set, which crossed the plug-in's last report of that parameter):
// JUCE's host queues a report that comes from a thread other than its own and sets the value back
// into the plug-in from its message loop, after the restore. Whatever reports were under way, once
// a restore has returned every value is the restored one, in the plug-in and, at rest, in the
// host's view, until the host sets it again: with the host's message loop running, and with it
// stopped until the host saves.
namespace
{
    struct LoopCase
    {
        bool messageLoopRuns;
        const char* name;
    };

    void PrintTo (const LoopCase& loopCase, std::ostream* stream) { *stream << loopCase.name; }

    /** A restore after the first keeps these, as a preset load does. */
    bool isRestored (int index)
    {
        const auto& id = ParameterTable::shared().getId (index);
        return id != "seq_midich" && id != "record_leng";
    }
}

class HostedRestoreHoldsTest : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P (HostedRestoreHoldsTest, EveryValueIsTheRestoredOneAfterTheHostSetOneBeforeTheRestore)
{
    static constexpr int rounds = 300;

    PluginLoader loader;
    juce::String error;
    const auto instance = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (instance, nullptr) << error;

    // The plug-in's parameters, in their order; the wrapper's bypass comes after them.
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), ParameterTable::numParameters);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const auto document = HostedStateDocument::read (findPluginChunk (HostedFormat::vst3, saved));
    ASSERT_NE (document, nullptr);

    // Past the first restore's window: the rounds restore as a host does later on.
    runMessageLoopUntil ([] { return false; }, 600);
    instance->setStateInformation (saved.getData(), (int) saved.getSize());
    runMessageLoopUntil ([] { return false; }, 100);

    std::vector<float> restored;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        restored.push_back (parameters[i]->getValue());

    std::mt19937 random (7);
    int roundsApart = 0;

    for (int round = 0; round < rounds && roundsApart < 3; ++round)
    {
        auto index = 0;

        do
            index = (int) (random() % (unsigned) ParameterTable::numParameters);
        while (! isRestored (index));

        const auto value = std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        std::thread ([&] { parameters[index]->setValue (value); }).join();
        instance->setStateInformation (saved.getData(), (int) saved.getSize());

        const auto pause = 25 + (int) (random() % 26u);
        const auto hostViewAgrees = [&]
        {
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                if (isRestored (i) && parameters[i]->getValue() != restored[(size_t) i])
                    return false;

            return true;
        };

        // The host's view, at rest: a report that crossed the restore is followed by the
        // restored value from the plug-in's next tick, which a busy machine may hold up.
        if (GetParam().messageLoopRuns)
        {
            runMessageLoopUntil ([] { return false; }, pause);
            runMessageLoopUntil (hostViewAgrees, 2000);
        }
        else
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (pause));

            for (int waited = 0; ! hostViewAgrees() && waited < 2000; ++waited)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        juce::StringArray apart;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (isRestored (i) && parameters[i]->getValue() != restored[(size_t) i])
                apart.add ("the host's view of " + parameters[i]->getName (64) + ": " + juce::String (parameters[i]->getValue()));

        // The plug-in's own values as a save finds them: the save first sets into the plug-in
        // whatever the host still holds queued.

        juce::MemoryBlock now;
        instance->getStateInformation (now);
        const auto nowDocument = HostedStateDocument::read (findPluginChunk (HostedFormat::vst3, now));
        ASSERT_NE (nowDocument, nullptr);

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto& id = ParameterTable::shared().getId (i);

            if (isRestored (i) && nowDocument->getStringAttribute (id) != document->getStringAttribute (id))
                apart.add ("the plug-in's " + id + ": " + nowDocument->getStringAttribute (id));
        }

        if (! apart.isEmpty())
        {
            ++roundsApart;
            ADD_FAILURE() << "round " << round << ": the host set " << parameters[index]->getName (64) << " to " << value
                          << " before restoring; " << apart.joinIntoString ("; ");

            // The next round starts from the saved state again.
            instance->setStateInformation (saved.getData(), (int) saved.getSize());
            runMessageLoopUntil ([] { return false; }, 100);
        }
    }

    EXPECT_EQ (roundsApart, 0);
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostedRestoreHoldsTest,
                          ::testing::Values (LoopCase { true, "MessageLoopRunning" },
                                             LoopCase { false, "MessageLoopStopped" }),
                          caseName);

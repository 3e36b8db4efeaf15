#include <gtest/gtest.h>

#include "core/KovaPresetName.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <thread>

// A host restores a state on a thread of its own: the name is read at once, and the Value the
// editor shows follows it only on the message thread.
TEST (PresetNameThreads, AHostThreadsNameIsShownOnTheMessageThread)
{
    KovaPresetName name { "Preset" };
    juce::Value shown;
    shown.referTo (name.getValue());

    std::thread host ([&] { name.set ("Bass"); });
    host.join();

    EXPECT_EQ (name.get(), "Bass");
    EXPECT_EQ (shown.toString(), "Preset") << "set off the message thread";

    dispatchPendingMessages();
    EXPECT_EQ (shown.toString(), "Bass");

    name.markModified();
    EXPECT_EQ (shown.toString(), "Bass*") << "set on the message thread, shown at once";
}

// The plug-in marks the name modified on the message thread while a host saves and restores it.
TEST (PresetNameThreads, MarkingWhileAHostSavesAndRestoresKeepsWholeNames)
{
    KovaPresetName name { "Lead" };
    std::atomic<bool> done { false };
    std::atomic<int> foreignNames { 0 }, rounds { 0 };

    std::thread host ([&]
    {
        while (! done)
        {
            if (const auto saved = name.get(); saved != "Lead" && saved != "Lead*")
                ++foreignNames;

            name.set ("Lead");
            ++rounds;
        }
    });

    for (int i = 0; i < 2000 || rounds.load() == 0; ++i)
    {
        name.markModified();

        if (const auto shownName = name.getValue().toString(); shownName != "Lead" && shownName != "Lead*")
            ++foreignNames;

        dispatchPendingMessages();
    }

    done = true;
    host.join();
    dispatchPendingMessages();

    EXPECT_EQ (foreignNames.load(), 0);
    EXPECT_EQ (name.getValue().toString(), name.get()) << "the editor ends on the newest name";
}

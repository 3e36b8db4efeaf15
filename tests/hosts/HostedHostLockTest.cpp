#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "HostedTwoSnapshots.h"
#include "HostThread.h"
#include "support/CaseName.h"
#include "support/HostAnswerLock.h"

#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

// A host may hold a lock of its own while it saves, and take the same lock in its answers to the
// plug-in's reports of parameter values. Its autosave thread saves holding that lock while
// another of its threads restores a state, or selects a snapshot that the plug-in then pushes
// into its parameters on its message thread. The plug-in reports those values only once it lets
// go of the lock its save waits for, so both threads go on; a plug-in that reported under it
// would leave the answer waiting for the save and the save for the answer. The host runs blocks
// all the while, as every host does: a restore's values reach it within its own call, a push's
// (made on a message thread of the plug-in's own while no editor is open) from within its next
// block, where the answer that takes the lock holds up the host's audio thread a while, which is
// the host's own business. Every thread goes on, and no report reaches the host on a thread it
// does not know.
namespace
{
    using Format = FormatHost::Format;

    /** What the host's other thread does while the autosave runs. */
    enum class Change { restore, snapshotSelection };

    struct LockCase
    {
        Format format;
        Change change;
        const char* name;
    };

    void PrintTo (const LockCase& lockCase, std::ostream* stream) { *stream << lockCase.name; }

    constexpr double restoredVelocity = 0.3;

    /** The chunk with another velocity in the selected snapshot, and shown, and another preset
        name. */
    juce::MemoryBlock withOtherValues (const juce::MemoryBlock& chunk)
    {
        auto document = HostedStateDocument::read (chunk);
        auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;
        auto* selected = snapshots != nullptr ? snapshots->getChildByName ("snap" + juce::String (TwoSnapshots::first + 1)) : nullptr;

        if (selected == nullptr)
            return {};

        selected->setAttribute ("seq_velo", restoredVelocity);
        document->setAttribute ("seq_velo", restoredVelocity);
        document->setAttribute ("presetName", "Restored");
        return HostedStateDocument::write (*document);
    }

    std::optional<double> velocityOf (const juce::MemoryBlock& chunk)
    {
        return HostedStateDocument::readNumber (chunk, "seq_velo");
    }

    bool isNear (std::optional<double> value, double expected)
    {
        return value.has_value() && std::abs (*value - expected) < 1.0e-6;
    }
}

class HostedHostLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P (HostedHostLockTest, AnswerMayTakeTheLockItsAutosaveHolds)
{
    const auto& lockCase = GetParam();
    HostAnswerLock hostLock; // outlives the host, whose answers take it
    auto host = FormatHost::create (lockCase.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();
    const HostAudioThread audioThread (*host);

    const auto start = TwoSnapshots::make (host->save());
    const auto restored = withOtherValues (start);
    ASSERT_FALSE (restored.isEmpty());

    host->restoreOnGuiThread (start);

    for (int i = 0; i < 20; ++i)
        host->driveGuiThread();

    ASSERT_TRUE (isNear (velocityOf (host->save()), TwoSnapshots::firstVelocity));

    host->answerReportsWith ([&hostLock] { hostLock.answer(); });
    hostLock.arm();

    juce::MemoryBlock autosaved;
    std::atomic<bool> answerCame { false };

    {
        const HostThread autosave ([&] { answerCame = hostLock.saveWhileAnswering ([&] { autosaved = host->save(); }); });
        const HostThread changer ([&]
        {
            if (lockCase.change == Change::restore)
                host->restore (restored);
            else
                host->selectSnapshot (TwoSnapshots::chosen);
        });

        // The host's GUI thread runs meanwhile. Every wait in the threads is bounded.
        while (! (autosave.isDone() && changer.isDone()))
            host->driveGuiThread();
    }

    EXPECT_TRUE (answerCame.load()) << "the plug-in reported no value to the host";
    EXPECT_EQ (hostLock.getTimeouts(), 0)
        << "the plug-in reported a value holding a lock that its save waits for: the host's answer waited "
        << std::chrono::duration_cast<std::chrono::milliseconds> (HostAnswerLock::bound).count() << " ms for its own lock";

    // The autosave holds the state before the change or after it.
    const auto saved = velocityOf (autosaved);
    const auto after = lockCase.change == Change::restore ? restoredVelocity : TwoSnapshots::chosenVelocity;
    EXPECT_TRUE (isNear (saved, TwoSnapshots::firstVelocity) || isNear (saved, after))
        << "the autosave holds seq_velo " << saved.value_or (-1.0);

    // And the change is whole once the host's threads have run: a watchdog, not a timing.
    std::optional<double> velocity;
    const auto end = juce::Time::getMillisecondCounter() + 10000;

    while (! isNear (velocity = velocityOf (host->save()), after) && juce::Time::getMillisecondCounter() < end)
        host->driveGuiThread();

    EXPECT_TRUE (isNear (velocity, after)) << "seq_velo " << velocity.value_or (-1.0) << " after the change";

    // The audio thread goes on too (a watchdog, not a timing).
    const auto blocks = audioThread.getNumBlocks();

    for (const auto blocksEnd = juce::Time::getMillisecondCounter() + 10000;
         audioThread.getNumBlocks() < blocks + 3 && juce::Time::getMillisecondCounter() < blocksEnd;)
        host->driveGuiThread();

    EXPECT_GE (audioThread.getNumBlocks(), blocks + 3) << "the host's audio thread processes no more blocks";
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0) << "reports reached the host on a thread that never called the plug-in";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedHostLockTest,
                          ::testing::Values (LockCase { Format::vst2, Change::restore, "Vst2Restore" },
                                             LockCase { Format::vst2, Change::snapshotSelection, "Vst2SnapshotPush" },
                                             LockCase { Format::vst3, Change::snapshotSelection, "Vst3SnapshotPush" }),
                          caseName);

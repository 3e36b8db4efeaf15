#include <gtest/gtest.h>

#include "HostedStateDocument.h"
#include "Vst2AudioThread.h"
#include "Vst2Host.h"
#include "support/WaitUntil.h"

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

// The built VST 2.4 as a host with four threads of its own drives it: its GUI thread and two
// workers select snapshots, set values, save and restore; its audio thread runs blocks and
// automates values and the selection just before them. Each of the host's calls is made once the
// one before has returned, in a fixed mix. After each round the host's record of every value it
// set agrees with the plug-in, and each value the host set lives in the snapshot that was selected
// when it set it, whatever came after on other threads.
namespace
{
    /** A thread of the host's that runs one call at a time and returns once it has. */
    class HostWorker
    {
    public:
        HostWorker() : thread ([this] { run(); }) {}

        ~HostWorker()
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                stopping = true;
            }

            wake.notify_all();
            thread.join();
        }

        void call (std::function<void()> job)
        {
            std::unique_lock<std::mutex> hold (lock);
            next = std::move (job);
            wake.notify_all();
            wake.wait (hold, [this] { return next == nullptr && ! busy; });
        }

    private:
        void run()
        {
            std::unique_lock<std::mutex> hold (lock);

            for (;;)
            {
                wake.wait (hold, [this] { return stopping || next != nullptr; });

                if (stopping)
                    return;

                auto job = std::move (next);
                next = nullptr;
                busy = true;
                hold.unlock();
                job();
                hold.lock();
                busy = false;
                wake.notify_all();
            }
        }

        std::mutex lock;
        std::condition_variable wake;
        std::function<void()> next;
        bool busy = false, stopping = false;
        std::thread thread;
    };

    constexpr int numSnapshots = 12, snapshotsUsed = 4;
    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    /** A value that lives in the snapshots, with its id, and how a host sets it. */
    struct MixedValue
    {
        const char* name;
        const char* id;
        bool stepped; // SEQ Dir: six steps
    };

    constexpr MixedValue mixedValues[] { { "SEQ Velo", "seq_velo", false }, { "SEQ Gate", "seq_gate", false }, { "SEQ Dir", "seq_dir", true } };

    /** The value snapshot stores for id in a saved chunk, or none where it stores the default. */
    std::optional<double> storedIn (const std::vector<char>& chunk, int snapshot, const char* id)
    {
        const auto document = HostedStateDocument::read (HostedStateDocument::fromBytes (chunk));
        const auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;
        const auto* stored = snapshots != nullptr ? snapshots->getChildByName ("snap" + juce::String (snapshot + 1)) : nullptr;

        if (stored == nullptr || ! stored->hasAttribute (id))
            return std::nullopt;

        return stored->getDoubleAttribute (id);
    }
}

TEST (Vst2HostMix, EachRoundEndsWithTheHostAgreeingAndEverySetInTheSnapshotItWasMadeFor)
{
    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    host.open (48000.0f, 512);
    host.start();

    const auto snapshot = host.findParameter ("Snapshot");
    std::array<int, std::size (mixedValues)> indices {};

    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = host.findParameter (mixedValues[i].name);

    ASSERT_GE (snapshot, 0);
    ASSERT_GE (*std::min_element (indices.begin(), indices.end()), 0);

    std::mt19937 random (20261217);
    // Odd hundredths: never the default, which a saved snapshot leaves out.
    const auto valueFor = [&] (const MixedValue& value) { return value.stepped ? 0.2f * (float) (random() % 6) : (float) (2 * (random() % 50) + 1) / 100.0f; };

    // Three states to restore, each with the snapshots it selects holding values of their own.
    std::array<std::vector<char>, 3> states;

    for (size_t s = 0; s < states.size(); ++s)
    {
        for (int selected = 0; selected < snapshotsUsed; ++selected)
        {
            host.setParameter (snapshot, normalisedSnapshot (selected));

            for (size_t i = 0; i < indices.size(); ++i)
                host.setParameter (indices[i], valueFor (mixedValues[i]));
        }

        host.setParameter (snapshot, normalisedSnapshot ((int) s));
        states[s] = host.getChunk();
    }

    Vst2AudioThread audio (host, std::chrono::milliseconds (2));
    std::array<HostWorker, 2> workers;
    enum Thread { gui, worker1, worker2, audioThread, numThreads };
    const char* threadNames[] { "gui", "worker1", "worker2", "audio" };

    const auto callOn = [&] (int thread, std::function<void()> job, std::optional<std::pair<int, float>> automated)
    {
        if (thread == audioThread && automated.has_value())
            audio.automate ({ *automated });
        else if (thread == worker1 || thread == worker2)
            workers[(size_t) (thread - worker1)].call (std::move (job));
        else
            job();
    };

    constexpr int rounds = 150;
    int disagreements = 0;

    for (int round = 0; round < rounds && disagreements < 3; ++round)
    {
        std::ostringstream calls;
        std::map<std::pair<int, size_t>, float> setsBySnapshot; // (snapshot, value) -> the host's last set
        std::optional<int> selected;
        const auto numCalls = 2 + (int) (random() % 9);

        for (int c = 0; c < numCalls; ++c)
        {
            const auto kind = random() % 10;
            auto thread = (int) (random() % numThreads);

            if (kind < 3)
            {
                const auto chosen = (int) (random() % snapshotsUsed);
                calls << "select" << chosen << "@" << threadNames[thread] << " ";
                selected = chosen;
                callOn (thread, [&, chosen] { host.setParameter (snapshot, normalisedSnapshot (chosen)); },
                        std::pair<int, float> { snapshot, normalisedSnapshot (chosen) });
            }
            else if (kind < 7)
            {
                const auto which = (size_t) (random() % indices.size());
                const auto value = valueFor (mixedValues[which]);
                calls << "set " << mixedValues[which].name << "=" << value << "@" << threadNames[thread] << " ";

                if (selected.has_value() && ! mixedValues[which].stepped)
                    setsBySnapshot[{ *selected, which }] = value;

                callOn (thread, [&, which, value] { host.setParameter (indices[which], value); },
                        std::pair<int, float> { indices[which], value });
            }
            else
            {
                thread = thread == audioThread ? gui : thread;

                if (kind < 8)
                {
                    calls << "save@" << threadNames[thread] << " ";
                    callOn (thread, [&] { host.getChunk(); }, std::nullopt);
                }
                else
                {
                    const auto state = (size_t) (random() % states.size());
                    calls << "restore" << state << "@" << threadNames[thread] << " ";
                    setsBySnapshot.clear();
                    selected = (int) state;
                    callOn (thread, [&, state] { host.setChunk (states[state]); }, std::nullopt);
                }
            }
        }

        // At rest, the host's record of every value agrees with the plug-in.
        const auto agrees = [&]
        {
            const auto record = host.getParameterRecord();

            for (const auto index : indices)
                if (std::abs (record[(size_t) index] - host.getParameter (index)) > 1.0e-5f)
                    return false;

            return true;
        };

        const auto chunk = waitUntil (agrees) ? host.getChunk() : std::vector<char>();

        if (chunk.empty())
        {
            ++disagreements;
            ADD_FAILURE() << "round " << round << ": " << calls.str() << "ends with the host's record apart from the plug-in";
            continue;
        }

        for (const auto& [where, value] : setsBySnapshot)
        {
            const auto stored = storedIn (chunk, where.first, mixedValues[where.second].id);

            if (! stored.has_value() || std::abs (*stored - value) > 1.0e-5)
            {
                ++disagreements;
                ADD_FAILURE() << "round " << round << ": " << calls.str() << "leaves snapshot " << where.first + 1 << " holding "
                              << stored.value_or (-1.0) << " of " << mixedValues[where.second].name << ", where the host set " << value;
            }
        }
    }
}

#include "common/TableHandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
using Table = std::array<int, 256>;

Table filled (int value)
{
    Table t;
    t.fill (value);
    return t;
}

bool isUniform (const Table& t) { return std::all_of (t.begin(), t.end(), [&t] (int v) { return v == t[0]; }); }

TEST (TableHandOver, TheReaderKeepsItsTableUntilItPullsALaterOne)
{
    TableHandOver<Table> handOver { filled (7) };

    EXPECT_FALSE (handOver.hasNewTable());
    EXPECT_FALSE (handOver.pull());
    EXPECT_EQ (handOver.current(), filled (7));

    handOver.publish (filled (1));
    EXPECT_TRUE (handOver.hasNewTable());
    EXPECT_EQ (handOver.current(), filled (7)); // not before the pull

    ASSERT_TRUE (handOver.pull());
    EXPECT_EQ (handOver.current(), filled (1));
    EXPECT_FALSE (handOver.hasNewTable());
    EXPECT_FALSE (handOver.pull());
    EXPECT_EQ (handOver.current(), filled (1));
}

TEST (TableHandOver, TablesPublishedBetweenTwoPullsGiveTheReaderOnlyTheLast)
{
    TableHandOver<Table> handOver;

    for (int i = 1; i <= 5; ++i)
        handOver.publish (filled (i));

    ASSERT_TRUE (handOver.pull());
    EXPECT_EQ (handOver.current(), filled (5));
    EXPECT_EQ (handOver.latest(), filled (5));
    EXPECT_FALSE (handOver.pull());
}

TEST (TableHandOver, AnEditStartsFromTheLatestTableWhereverItLies)
{
    TableHandOver<Table> handOver { filled (0) };
    auto setFirst = [] (int v) { return [v] (Table& t) { t[0] = v; }; };

    handOver.publishEdited (setFirst (1)); // latest waits for the reader
    handOver.publishEdited ([] (Table& t) { t[1] = 2; });
    ASSERT_TRUE (handOver.pull());         // latest is the reader's now
    handOver.publishEdited ([] (Table& t) { t[2] = 3; });
    handOver.publishEdited ([] (Table& t) { t[3] = 4; });

    ASSERT_TRUE (handOver.pull());
    const auto& t = handOver.current();
    EXPECT_EQ (std::vector<int> (t.begin(), t.begin() + 5), (std::vector<int> { 1, 2, 3, 4, 0 }));
}

// Two writers hand over uniform tables of rising level (one positive, one negative) while the
// reader pulls as fast as it can: every table it sees is whole, each writer's levels only rise,
// and the last table published is the one the reader ends with.
TEST (TableHandOver, ConcurrentWritersAndReaderNeverTornNeverLost)
{
    constexpr int rounds = 4000;
    TableHandOver<Table> handOver { filled (0) };
    std::atomic<int> writersDone { 0 };

    auto writer = [&] (int sign)
    {
        for (int i = 1; i <= rounds; ++i)
            handOver.publish (filled (sign * i));

        ++writersDone;
    };

    std::thread up (writer, 1), down (writer, -1);

    int torn = 0, wentBack = 0, lastUp = 0, lastDown = 0;

    auto check = [&]
    {
        if (! handOver.pull())
            return;

        const auto& t = handOver.current();
        torn += isUniform (t) ? 0 : 1;
        auto& last = t[0] >= 0 ? lastUp : lastDown;
        wentBack += std::abs (t[0]) < std::abs (last) ? 1 : 0;
        last = t[0];
    };

    while (writersDone < 2)
        check();

    up.join();
    down.join();
    check();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (wentBack, 0);
    EXPECT_EQ (handOver.current(), handOver.latest());
    EXPECT_EQ (std::abs (handOver.current()[0]), rounds);
}
} // namespace

// Records of one kind share the id tables, default trees and saved-snapshot properties of the
// process, built by whichever record comes first. Instances may be made on several threads at
// once: every record must still get the whole table and store into its own fields.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/HexaParams.h"
#include "engine/SeqCtrlParams.h"
#include "engine/sequencers/AcidParams.h"

namespace
{
    /** One record of each kind, made together. */
    struct Records
    {
        AcidParams acid;
        HexaParams hexa;
        SeqCtrlParams seqCtrl;

        Records()
        {
            acid.buildIds();
        }
    };

    TEST (SharedParamTables, RecordsMadeOnSeveralThreadsAtOnceEachGetTheWholeTableAndTheirOwnFields)
    {
        constexpr int numThreads = 6;
        std::vector<std::unique_ptr<Records>> made (numThreads);
        std::vector<std::thread> threads;
        std::atomic<bool> go { false };

        for (int t = 0; t < numThreads; ++t)
        {
            threads.emplace_back ([&made, &go, t]
            {
                while (! go.load())
                    std::this_thread::yield();

                made[(size_t) t] = std::make_unique<Records>();
            });
        }

        go = true;

        for (auto& thread : threads)
            thread.join();

        for (int t = 0; t < numThreads; ++t)
        {
            auto& r = *made[(size_t) t];
            ASSERT_EQ (r.acid.bindings.size(), AcidParams::numIds) << t;
            ASSERT_EQ (r.hexa.bindings.size(), HexaParams::numIds) << t;
            ASSERT_EQ (r.seqCtrl.bindings.size(), SeqCtrlParams::numIds) << t;

            r.acid.setParameter ("seq_pitch3", (float) t, 2);
            r.hexa.setParameter ("hexa_pitch2", (float) t, 1);
            r.seqCtrl.setParameter ("seq_clock", (double) t, 0);
        }

        for (int t = 0; t < numThreads; ++t)
        {
            const auto& r = *made[(size_t) t];
            EXPECT_FLOAT_EQ (r.acid.snapshots[2].pitch[2].value.load(), (float) t) << t;
            EXPECT_FLOAT_EQ (r.hexa.snapshots[1].pitchCells[1].value.load(), (float) t) << t;
            EXPECT_EQ (r.seqCtrl.clockDivision.load(), t) << t;
            EXPECT_EQ (r.acid.defaultTree.getNumProperties(), made[0]->acid.defaultTree.getNumProperties());
            EXPECT_TRUE (r.hexa.defaultSnapshotTree.isEquivalentTo (made[0]->hexa.defaultSnapshotTree));
        }

        // Each record writes its own snapshots through the shared property list.
        made[3]->hexa.saveSnapshots();
        made[4]->hexa.saveSnapshots();
        EXPECT_EQ ((double) made[3]->hexa.snapshotTree.getChildWithName ("snap2")["hexa_pitch2"], 3.0);
        EXPECT_EQ ((double) made[4]->hexa.snapshotTree.getChildWithName ("snap2")["hexa_pitch2"], 4.0);
    }
}

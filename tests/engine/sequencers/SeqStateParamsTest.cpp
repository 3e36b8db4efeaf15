/*
 * Checks rules that hold across the sequencer states together: an id belongs to one state at most
 * and is never also a host parameter, and a snapshot index out of range changes nothing.
 */
#include "core/ParameterTable.h"
#include "engine/sequencers/AcidParams.h"
#include "engine/sequencers/DarkParams.h"
#include "engine/sequencers/EuclidParams.h"
#include "engine/sequencers/M5816Params.h"
#include "engine/sequencers/Step16Params.h"

#include <set>

#include "SeqStateTestSupport.h"

namespace
{
TEST (SeqStates, NoIdHasTwoOwnersAndNoneIsAHostParameter)
{
    AcidParams acid;
    DarkParams dark;
    M5816Params m5816;
    Step16Params step16;
    EuclidParams euclid;
    acid.buildIds();
    dark.buildIds();
    m5816.buildIds();
    step16.buildIds();
    euclid.buildIds();

    std::set<juce::String> all;
    size_t total = 0;

    for (const auto* list : { &acid.getIds(), &dark.getIds(), &m5816.getIds(), &step16.getIds(), &euclid.getIds() })
    {
        total += (size_t) list->size();

        for (const auto& id : *list)
            all.insert (id);
    }

    // The set drops repeats, so its size matches the running total only when no id occurs twice,
    // within a list or across lists. The expected total is 1392.
    EXPECT_EQ (all.size(), total);
    EXPECT_EQ (total, (size_t) (416 + 112 + 416 + 272 + 176));

    const ParameterTable table;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_EQ (all.count (table.getId (i)), 0u) << table.getId (i);
}

TEST (SeqStates, ABadSnapshotIndexStoresNothing)
{
    AcidParams acid;
    acid.buildIds();

    // Owned, so no other owner should get it, but there is no snapshot to write.
    EXPECT_TRUE (acid.setParameterIfOwned ("seq_pitch1", 5.0f, 12));
    EXPECT_TRUE (acid.setParameterIfOwned ("seq_pitch1", 5.0f, -1));

    // Looking at every snapshot also catches an index that was clamped, 12 to the last one or -1
    // to the first.
    for (const auto& snap : acid.snapshots)
        EXPECT_FLOAT_EQ (snap.pitch[0].value.load(), 0.0f);
}
} // namespace

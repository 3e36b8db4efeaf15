// Memory that runs out in a save or a restore: no exception leaves the processor, a save that
// cannot be made gives the host no state, a restore is whole or not at all, and the plug-in goes
// on as before. Each allocation of one save, and of one restore, fails in turn.

#include <gtest/gtest.h>

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "harness/MidiCapture.h"
#include "support/AllocationInjector.h"

#include <string>
#include <tuple>
#include <vector>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    void set (Processor& processor, const char* id, float value)
    {
        processor.setParameterByIndex (processor.getParameterTable().indexOf (id), value);
    }

    float get (Processor& processor, const char* id)
    {
        return processor.getParameterByIndex (processor.getParameterTable().indexOf (id));
    }

    juce::MemoryBlock save (Processor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    juce::String textOf (const juce::MemoryBlock& chunk)
    {
        const auto document = KovaStateChunk::unwrap (chunk.getData(), (int) chunk.getSize());
        return document != nullptr ? document->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    using Notes = std::vector<std::tuple<juce::int64, int, int, bool>>;

    Notes playTwoBars (HostHarness& host)
    {
        host.clearCaptured();
        host.transport.playing = true;
        host.transport.ppqPosition = 0.0;
        host.runBars (2.0, 512);
        host.transport.playing = false;
        host.run (2048, 512);

        Notes notes;

        for (const auto& e : MidiCapture::notesOnly (host.getCaptured()))
            notes.emplace_back (e.sample, e.message.getChannel(), e.message.getNoteNumber(), e.message.isNoteOn());

        return notes;
    }

    /** What a test state sets: every part a restore applies differs between the two states. */
    struct StateSettings
    {
        const char* name;
        float pitchInSnapshot0, pitchInSnapshot1, clock;
        const char* rackOrder;
        const char* scaleMap;
        int bottomPanel;
        double pointX;
    };

    const StateSettings oldSettings { "Old", 2.0f, 11.0f, 4.0f, "MIDIFX:20 10 40", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", 0, 0.25 };
    const StateSettings newSettings { "New", 5.0f, 7.0f, 8.0f, "MIDIFX:40 20 10", "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 1, 0.75 };

    juce::MemoryBlock stateWith (const StateSettings& settings)
    {
        HostHarness host { 48000.0, 512 };
        auto& p = host.getProcessorAs<Processor>();

        p.setPresetName (settings.name);
        set (p, "seq_clock", settings.clock);
        set (p, "snapshot_snap", 1.0f);
        set (p, "hexa_pitch1", settings.pitchInSnapshot1);
        set (p, "snapshot_snap", 0.0f);
        set (p, "hexa_pitch1", settings.pitchInSnapshot0);
        p.getMidiFxTree().setProperty ("midifx_order", settings.rackOrder, nullptr);
        p.getScaleTree().setProperty ("scale_map", settings.scaleMap, nullptr);
        p.timerCallback (Processor::rackOrderTimer);
        p.getUiStateTree().setProperty ("bottompanel", settings.bottomPanel, nullptr);

        juce::ValueTree point ("point");
        point.setProperty ("xfactor", settings.pointX, nullptr).setProperty ("yfactor", 0.5, nullptr);
        p.mpeEnvParams[0].pointsTree.appendChild (point, nullptr);

        return save (p);
    }

    /** What differs between the two test states, read as it is at any moment, even within a
        restore: the name, parameters, rack order, scale map, uistate and envelope points. */
    juce::String differingParts (Processor& p)
    {
        const auto& points = p.mpeEnvParams[0].pointsTree;
        return juce::StringArray { p.getPresetName(), juce::String (get (p, "seq_clock")), juce::String (get (p, "hexa_pitch1")),
                                   p.getMidiFxTree()["midifx_order"].toString(), p.getScaleTree()["scale_map"].toString(),
                                   p.getUiStateTree()["bottompanel"].toString(), juce::String (points.getNumChildren()),
                                   points.getNumChildren() > 0 ? points.getChild (0)["xfactor"].toString() : juce::String() }
            .joinIntoString ("|");
    }

    bool restore (Processor& processor, const juce::MemoryBlock& chunk)
    {
        return processor.restoreState (chunk.getData(), (int) chunk.getSize());
    }
}

//==============================================================================
TEST (StateAllocationFailure, ASaveThatRunsOutOfMemoryGivesNoStateAndThePluginPlaysOn)
{
    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Processor>();
    const auto expected = save (processor);
    ASSERT_FALSE (expected.isEmpty());

    size_t allocationsPerSave = 0;

    {
        const AllocationWatch watch;
        save (processor);
        allocationsPerSave = watch.getAllocations();
    }

    ASSERT_GT (allocationsPerSave, 100u);

    for (size_t failing = 1; failing <= allocationsPerSave; ++failing)
    {
        juce::MemoryBlock given ("stale", 5);
        auto failed = false;

        try
        {
            const AllocationWatch watch { failing };
            processor.getStateInformation (given);
            failed = watch.hasFailedOne();
        }
        catch (...)
        {
            FAIL() << "an exception left the save with allocation " << failing << " failing";
        }

        if (! failed)
        {
            ASSERT_TRUE (given == expected) << "allocation " << failing << ":\n" << textOf (given);
            continue;
        }

        ASSERT_TRUE (given.isEmpty()) << "allocation " << failing << " failed and the host got " << given.getSize() << " bytes";
        ASSERT_TRUE (save (processor) == expected) << "the save after allocation " << failing << " failed";
    }

    HostHarness fresh { 48000.0, 512 };
    const auto notes = playTwoBars (host);
    EXPECT_FALSE (notes.empty());
    EXPECT_EQ (notes, playTwoBars (fresh));
}

// Everything a restore can fail at comes before its first change.
TEST (StateAllocationFailure, ARestoreThatRunsOutOfMemoryIsWholeOrNotAtAll)
{
    const auto oldChunk = stateWith (oldSettings);
    const auto newChunk = stateWith (newSettings);
    ASSERT_NE (oldChunk, newChunk);

    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Processor>();
    ASSERT_TRUE (restore (processor, oldChunk));
    ASSERT_EQ (save (processor), oldChunk);

    // Where the restore first changes what differs between the states: before it, a failure can
    // leave no mixed state, and the allocations there are tried at a stride; from it, every one.
    const auto oldParts = differingParts (processor);
    size_t firstChange = 0, allocationsPerRestore = 0;

    {
        const AllocationWatch watch { 0, [&] (size_t allocation)
                                      {
                                          if (firstChange == 0 && differingParts (processor) != oldParts)
                                              firstChange = allocation;
                                      } };
        ASSERT_TRUE (restore (processor, newChunk));
        allocationsPerRestore = watch.getAllocations();
    }

    ASSERT_EQ (save (processor), newChunk);
    ASSERT_GT (firstChange, 1u);
    ASSERT_TRUE (restore (processor, oldChunk));

    constexpr size_t strideBeforeChanges = 53;

    for (size_t failing = 1; failing <= allocationsPerRestore;
         failing += failing + strideBeforeChanges < firstChange ? strideBeforeChanges : 1)
    {
        SCOPED_TRACE ("allocation " + std::to_string (failing) + " of " + std::to_string (allocationsPerRestore)
                      + " failing, the first change at " + std::to_string (firstChange));
        auto failed = false;

        {
            const AllocationWatch watch { failing };
            restore (processor, newChunk);
            failed = watch.hasFailedOne();
        }

        const auto saved = save (processor);
        const auto keptOld = saved == oldChunk;
        ASSERT_TRUE (keptOld || saved == newChunk) << "a mixed state:\n" << textOf (saved);

        if (failed)
        {
            // A parameter change then acts as usual: the snapshot push follows it.
            const auto& settings = keptOld ? oldSettings : newSettings;
            set (processor, "snapshot_snap", 1.0f);
            processor.timerCallback (Processor::handOverTimer);
            ASSERT_EQ (get (processor, "hexa_pitch1"), settings.pitchInSnapshot1);
            set (processor, "snapshot_snap", 0.0f);
            processor.timerCallback (Processor::handOverTimer);
            ASSERT_EQ (get (processor, "hexa_pitch1"), settings.pitchInSnapshot0);
        }

        // And a good restore: back to the old state for the next allocation, checked whenever it
        // changes the state.
        if (failed && keptOld)
        {
            ASSERT_TRUE (restore (processor, newChunk));
            ASSERT_EQ (save (processor), newChunk);
        }

        ASSERT_TRUE (restore (processor, oldChunk));

        if (! keptOld)
        {
            ASSERT_EQ (save (processor), oldChunk);
        }
    }
}

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "midifx/MidiFxUnitType.h"
#include "support/MessageLoop.h"

#include <thread>

// A host may restore and save the state on a thread of its own while the editor reads and writes
// the rack's, the scale unit's and the uistate trees on the message thread. Those trees change
// only on the message thread; what the host asks meanwhile already holds the restored state.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    struct EditorTreeValues
    {
        juce::String rackOrder, scaleLabel, scaleMap;
        double viewPosition = 0.0;
        int bottomPanel = 0, macroMode = 0;

        bool operator== (const EditorTreeValues& other) const
        {
            return rackOrder == other.rackOrder && scaleLabel == other.scaleLabel && scaleMap == other.scaleMap
                   && viewPosition == other.viewPosition && bottomPanel == other.bottomPanel && macroMode == other.macroMode;
        }
    };

    void PrintTo (const EditorTreeValues& v, std::ostream* os)
    {
        *os << v.rackOrder << " | " << v.scaleLabel << " | " << v.scaleMap << " | " << v.viewPosition
            << " | " << v.bottomPanel << " | " << v.macroMode;
    }

    const EditorTreeValues stateA { "MIDIFX:41 20 10", "Dorian", "SCALE:1 0 1 1 0 1 0 1 0 1 1 0", 0.25, 0, 1 };
    const EditorTreeValues stateB { "MIDIFX:10 41 20", "Lydian", "SCALE:1 0 1 0 1 0 1 1 0 1 0 1", 0.75, 1, 0 };
    const EditorTreeValues stateC { "MIDIFX:20 10 41", "Phrygian", "SCALE:1 1 0 1 0 1 0 1 1 0 1 0", 0.5, 0, 0 };

    /** [message thread] */
    EditorTreeValues liveTrees (Processor& processor)
    {
        auto& rack = processor.getMidiFxTree();
        auto& ui = processor.getUiStateTree();
        return { rack["midifx_order"].toString(), rack["midifx_scalelabel"].toString(),
                 processor.getScaleTree()["scale_map"].toString(), (double) rack["viewposfactorx"],
                 (int) ui["bottompanel"], (int) ui["macrobutton_mode1"] };
    }

    /** [message thread] */
    void setLiveTrees (Processor& processor, const EditorTreeValues& v)
    {
        auto& rack = processor.getMidiFxTree();
        rack.setProperty ("midifx_order", v.rackOrder, nullptr);
        rack.setProperty ("midifx_scalelabel", v.scaleLabel, nullptr);
        rack.setProperty ("viewposfactorx", v.viewPosition, nullptr);
        processor.getScaleTree().setProperty ("scale_map", v.scaleMap, nullptr);
        processor.getUiStateTree().setProperty ("bottompanel", v.bottomPanel, nullptr);
        processor.getUiStateTree().setProperty ("macrobutton_mode1", v.macroMode, nullptr);
    }

    /** The editor's trees as a saved state holds them. */
    EditorTreeValues savedTrees (const juce::MemoryBlock& chunk)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        const auto* rack = xml->getChildByName ("midifx");
        const auto* ui = xml->getChildByName ("uistate");
        return { rack->getStringAttribute ("midifx_order"), rack->getStringAttribute ("midifx_scalelabel"),
                 xml->getChildByName ("scale")->getStringAttribute ("scale_map"), rack->getDoubleAttribute ("viewposfactorx"),
                 ui->getIntAttribute ("bottompanel"), ui->getIntAttribute ("macrobutton_mode1") };
    }

    template <typename Call>
    void onHostThread (Call&& call)
    {
        std::thread host (std::forward<Call> (call));
        host.join();
    }

    struct HostThreadRestore : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        Processor& processor = host.getProcessorAs<Processor>();

        /** A saved state whose editor trees and name are v's; the processor is left holding it. */
        juce::MemoryBlock stateWith (const EditorTreeValues& v, const juce::String& name)
        {
            setLiveTrees (processor, v);
            processor.setPresetName (name);
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            return chunk;
        }

        void restoreOnHostThread (const juce::MemoryBlock& chunk)
        {
            onHostThread ([&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        }

        juce::MemoryBlock saveOnHostThread()
        {
            juce::MemoryBlock chunk;
            onHostThread ([&] { processor.getStateInformation (chunk); });
            return chunk;
        }

        void SetUp() override
        {
            // The first restores of a new instance are full loads; these tests restore presets.
            processor.timerCallback (Processor::initialLoadTimer);
        }
    };
}

TEST_F (HostThreadRestore, TheTreesChangeOnlyOnTheMessageThreadAndASaveHoldsTheRestoredState)
{
    const auto a = stateWith (stateA, "Alpha");
    stateWith (stateB, "Beta");
    dispatchPendingMessages();

    restoreOnHostThread (a);

    EXPECT_EQ (liveTrees (processor), stateB) << "nothing written off the message thread";
    EXPECT_EQ (processor.getPresetName(), "Alpha");

    const auto savedOnHostThread = saveOnHostThread();
    EXPECT_EQ (savedTrees (savedOnHostThread), stateA);
    EXPECT_EQ (savedOnHostThread, a) << "the whole state, as restored";

    host.processBlock (256);
    EXPECT_EQ (processor.getEngine().getRack().getActiveOrder().types[0], (int) MidiFxUnitType::Scale) << "the rack plays the restored order at once";

    dispatchPendingMessages();
    EXPECT_EQ (liveTrees (processor), stateA);
    EXPECT_EQ (processor.getRackOrderValue().toString(), stateA.rackOrder);

    // Edits on the message thread reach what a host saves on its thread.
    setLiveTrees (processor, stateC);
    EXPECT_EQ (savedTrees (saveOnHostThread()), stateC);
}

TEST_F (HostThreadRestore, ASaveOnTheMessageThreadTakesARestoreStillOnItsWay)
{
    const auto a = stateWith (stateA, "Alpha");
    stateWith (stateB, "Beta");
    dispatchPendingMessages();

    restoreOnHostThread (a);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_EQ (saved, a);
    EXPECT_EQ (liveTrees (processor), stateA);
}

TEST_F (HostThreadRestore, TheLastOfTwoQuickRestoresWinsInEveryTree)
{
    const auto a = stateWith (stateA, "Alpha");
    const auto b = stateWith (stateB, "Beta");
    stateWith (stateC, "Gamma");
    dispatchPendingMessages();

    // Two restores on host threads before the message thread runs...
    restoreOnHostThread (a);
    restoreOnHostThread (b);
    EXPECT_EQ (saveOnHostThread(), b);
    dispatchPendingMessages();
    EXPECT_EQ (liveTrees (processor), stateB);
    EXPECT_EQ (processor.getPresetName(), "Beta");

    // ...and a host thread's restore followed by one on the message thread, before the first
    // reached the live trees.
    restoreOnHostThread (a);
    processor.setStateInformation (b.getData(), (int) b.getSize());
    dispatchPendingMessages();
    EXPECT_EQ (liveTrees (processor), stateB);
    EXPECT_EQ (saveOnHostThread(), b);

    // A restore without an editor tree leaves it as the restore before it left it.
    auto withoutScale = juce::AudioProcessor::getXmlFromBinary (a.getData(), (int) a.getSize());
    withoutScale->removeChildElement (withoutScale->getChildByName ("scale"), true);
    juce::MemoryBlock partial;
    juce::AudioProcessor::copyXmlToBinary (*withoutScale, partial);

    restoreOnHostThread (b);
    restoreOnHostThread (partial);
    dispatchPendingMessages();
    auto expected = stateA;
    expected.scaleMap = stateB.scaleMap;
    EXPECT_EQ (liveTrees (processor), expected);
}

// The processor's tree listeners, its delayed work on the message-thread timers, and the reload
// command an open editor gets after a restore, all left to JUCE's own message loop.

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "midifx/MidiFxUnitType.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

#include <vector>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    /** One plug-in instance behind the headless host, its transport stopped. */
    struct PluginInstance
    {
        HostHarness host { 48000.0, 512 };
        Processor& processor = host.getProcessorAs<Processor>();

        PluginInstance() { host.transport.playing = false; }

        void set (const char* id, float value) { processor.setParameterByIndex (processor.getParameterTable().indexOf (id), value); }
        bool isRunning (int timerId) const { return processor.juce::MultiTimer::isTimerRunning (timerId); }
        int intervalOf (int timerId) const { return processor.juce::MultiTimer::getTimerInterval (timerId); }
        juce::String presetName() const { return processor.getPresetName(); }
    };

    struct TimersFixture : public ::testing::Test,
                           public PluginInstance
    {
    };

    /** A window that only notes the commands the processor sends it. */
    struct CommandRecorder : public juce::AudioProcessorEditor
    {
        explicit CommandRecorder (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}

        std::vector<int> commands;

        void handleCommandMessage (int commandId) override { commands.push_back (commandId); }
    };
}

TEST_F (TimersFixture, AKeyMapChangeIsWrittenToTheSettingsFileAtOnce)
{
    const auto file = PluginSettingState::getSettingsFile();
    const auto existed = file.existsAsFile();
    const auto before = processor.midiMapStateTree.getProperty ("midimap_snap");

    // Later processors in this run read the same file: leave it as it was.
    const juce::ScopeGuard restore { [&]
    {
        processor.midiMapStateTree.setProperty ("midimap_snap", before, nullptr);

        if (! existed)
            file.deleteFile();
    } };

    processor.midiMapStateTree.setProperty ("midimap_snap", 40, nullptr);

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const juce::PropertiesFile written (file, options);
    EXPECT_EQ (written.getIntValue ("midimap_snap"), 40);
}

TEST_F (TimersFixture, ARackOrderChangeReachesTheRackThroughTheShortTimer)
{
    host.transport.playing = true;
    processor.timerCallback (Processor::rackOrderTimer);   // the constructor's one-second start, done
    processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:41 20 10", nullptr);

    // The running timer starts the short one at its next tick.
    EXPECT_FALSE (isRunning (Processor::rackOrderTimer));
    processor.timerCallback (Processor::handOverTimer);
    ASSERT_TRUE (isRunning (Processor::rackOrderTimer));
    EXPECT_EQ (intervalOf (Processor::rackOrderTimer), 10);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! isRunning (Processor::rackOrderTimer); }));

    EXPECT_EQ (processor.getRackOrderValue().toString(), "MIDIFX:41 20 10");
    host.processBlock (256);
    const auto& order = processor.getEngine().getRack().getActiveOrder();
    EXPECT_EQ (order.length, 3);
    EXPECT_EQ (order.types[0], (int) MidiFxUnitType::Scale) << "the scale unit now comes first";
}

TEST_F (TimersFixture, AParameterChangeMarksThePresetModifiedAfterItsDelay)
{
    processor.setPresetName ("Mine");
    set ("seq_gate", 0.7f);

    ASSERT_TRUE (isRunning (Processor::presetModifiedTimer));
    EXPECT_EQ (intervalOf (Processor::presetModifiedTimer), 300);
    EXPECT_EQ (presetName(), "Mine");

    EXPECT_TRUE (runMessageLoopUntil ([this] { return presetName() == "Mine*"; }));
    EXPECT_FALSE (isRunning (Processor::presetModifiedTimer));
}

/** A depth set to 0 on a slot without a source modulates nothing before or after (an open window
    does it as its slots attach): no edit. Every other depth change marks the preset. */
TEST_F (TimersFixture, OnlyADepthClearedOnASlotWithoutASourceIsNoEdit)
{
    struct Case { float source, depth; bool marks; };

    for (const auto c : { Case { 0.0f, 0.0f, false }, Case { 0.0f, 0.4f, true }, Case { 3.0f, 0.0f, true } })
    {
        set ("seq_velo_modsrc1", c.source);
        set ("seq_velo_moddep1", 0.5f);
        processor.juce::MultiTimer::stopTimer (Processor::presetModifiedTimer);

        set ("seq_velo_moddep1", c.depth);
        EXPECT_EQ (isRunning (Processor::presetModifiedTimer), c.marks) << c.source << " " << c.depth;
    }
}

TEST_F (TimersFixture, ARestoreOnTheMessageThreadLeavesItsTimersToTheRunningOne)
{
    PluginInstance source;
    source.processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:41 20 10", nullptr);
    source.set ("seq_gate", 0.7f);
    const auto state = source.host.saveState();

    // The constructor's starts, done: a later restore keeps held notes going until its own start.
    for (const auto timerId : { Processor::rackOrderTimer, Processor::initialLoadTimer })
        processor.timerCallback (timerId);

    // Starting a timer may allocate where a failure ends the host: the restore starts none.
    host.restoreState (state);
    const auto timers = { Processor::rackOrderTimer, Processor::presetModifiedTimer, Processor::allNotesOffTimer,
                          Processor::initialLoadTimer };

    for (const auto timerId : timers)
        EXPECT_FALSE (isRunning (timerId)) << timerId;

    EXPECT_EQ (processor.getRackOrderValue().toString(), "MIDIFX:41 20 10") << "shown at once";

    processor.timerCallback (Processor::handOverTimer);
    EXPECT_EQ (intervalOf (Processor::rackOrderTimer), 10);
    EXPECT_EQ (intervalOf (Processor::allNotesOffTimer), 5);
    EXPECT_EQ (intervalOf (Processor::initialLoadTimer), 500);
    EXPECT_FALSE (isRunning (Processor::presetModifiedTimer));
}

TEST_F (TimersFixture, ARestoreLeavesThePresetUnmarkedAndALaterOneSilencesNotes)
{
    PluginInstance source;
    source.processor.setPresetName ("Saved");
    source.set ("seq_gate", 0.7f);
    const auto state = source.host.saveState();

    struct Restore { bool initialLoad; bool allNotesOff; };

    for (const auto r : { Restore { true, false }, Restore { false, true } })
    {
        host.restoreState (state);
        processor.timerCallback (Processor::handOverTimer);
        EXPECT_EQ (isRunning (Processor::allNotesOffTimer), r.allNotesOff) << r.initialLoad;
        EXPECT_EQ (intervalOf (Processor::allNotesOffTimer), r.allNotesOff ? 5 : 0);

        // What the restore left to the message thread, then the hand-over timer's work, which
        // starts the mark's timer when a change arrived off the message thread.
        dispatchPendingMessages();
        processor.timerCallback (Processor::handOverTimer);
        EXPECT_FALSE (isRunning (Processor::presetModifiedTimer)) << r.initialLoad;
        EXPECT_EQ (presetName(), "Saved");
    }
}

TEST (ProcessorEditorCommands, AnOpenEditorIsToldToReloadAfterARestoreOnly)
{
    PluginInstance source;
    const auto state = source.host.saveState();

    HostHarness host { 48000.0, 512, []
    {
        return new Processor ([] (Processor& p) { return new CommandRecorder (p); });
    } };
    auto& processor = host.getProcessorAs<Processor>();
    const OpenEditor editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto& commands = dynamic_cast<CommandRecorder&> (*editor).commands;

    // The reload command is a message posted by the restore: once the good restore's command has
    // arrived and every pending message is handled, one from the failed restore would show too.
    const char garbage[] = "not a state";
    processor.setStateInformation (garbage, (int) sizeof (garbage));
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (commands.empty()) << "the command arrives as a message, not within the call";

    EXPECT_TRUE (runMessageLoopUntil ([&commands] { return ! commands.empty(); }));
    dispatchPendingMessages();
    EXPECT_EQ (commands, std::vector<int> { 1 }) << "one command, for the good state only";
}


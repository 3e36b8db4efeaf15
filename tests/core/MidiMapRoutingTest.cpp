/*
 * Plays MIDI notes into the processor through a host harness and checks which key-map events a
 * block yields and which parameters change as a result. The path has two steps: route() runs one
 * audio block and returns its events, then runMessageThread() calls the timer callback by hand,
 * and after that the parameter holds the new value. Between the two steps a key has an event but
 * no effect on its parameter yet. One test leaves out the second step and lets the real timer do
 * it.
 */
#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/MessageLoop.h"

namespace
{
    struct RoutingFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        // Bound from host, so it must stay declared after it: members are initialised in the order
        // of their declaration.
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        RoutingFixture() { host.transport.playing = false; }

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        void set (const char* id, float value) { processor.setParameterByIndex (indexOf (id), value); }
        float get (const char* id) const { return processor.getParameterByIndex (indexOf (id)); }

        /** Plays one block carrying the messages, returns the key-map events the block made. */
        std::vector<MidiMapEvent> route (std::initializer_list<std::pair<int, juce::MidiMessage>> messages)
        {
            // Offsets count from the present timeline position, so a second route() in one test
            // still lands in the block about to play. Keep them below 512, the length of that
            // block.
            for (const auto& [offset, message] : messages)
                host.addInput (host.getTimelinePosition() + offset, message);

            host.processBlock (512);
            const auto& events = processor.getBlockMidiMapEvents();
            // A copy, so a test can keep its events while later blocks run.
            return { events.begin(), events.end() };
        }

        /** What the message thread does next: drain the queue into parameter changes. */
        void runMessageThread() { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); }

        static juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
        static juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
    };
}

TEST_F (RoutingFixture, KeysNeedTheirSwitches)
{
    // These are the first transpose key, the first snapshot key and the trigger key of the default
    // map; with the switches off none makes an event.
    EXPECT_TRUE (route ({ { 0, on (60) }, { 1, on (36) }, { 2, on (48) } }).empty());
}

TEST_F (RoutingFixture, TransposeKeysSetTheTransposeAmountThroughTheMessageThread)
{
    set ("fx_tp_midictrl", 1.0f);

    struct Case { int note; float amount; };

    // With the base at 60 the amount is note - 72: key 67 gives -5, and the 25 keys 60 to 84 span
    // -12 to 12.
    for (const auto c : { Case { 60, -12.0f }, Case { 72, 0.0f }, Case { 84, 12.0f }, Case { 67, -5.0f } })
    {
        // Channel 9 shows that the keys work on channels other than 1.
        const auto events = route ({ { 5, on (c.note, 9) } });
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].type, MidiMapEvent::transposeKey);
        EXPECT_EQ (events[0].sampleOffset, 5);

        runMessageThread();
        EXPECT_EQ (get ("fx_tp"), c.amount) << c.note;
    }

    // 59 and 85 lie one key outside either end of the range, and releasing a key inside it makes
    // no event.
    EXPECT_TRUE (route ({ { 0, on (59) }, { 0, on (85) }, { 0, off (60) } }).empty());
}

TEST_F (RoutingFixture, TheRunningTimerAppliesAKeyOnItsOwn)
{
    // The audio thread only raises a flag; the processor's own message-thread timer, left to
    // JUCE's dispatch loop, must find it and set the host parameter.
    set ("fx_tp_midictrl", 1.0f);
    ASSERT_EQ (route ({ { 0, on (67) } }).size(), 1u);

    EXPECT_TRUE (runMessageLoopUntil ([this] { return get ("fx_tp") == -5.0f; }));
}

TEST_F (RoutingFixture, SnapshotKeysSelectInOrderAndLeaveTheLast)
{
    set ("snapshot_snapmidi", 1.0f);
    // The presses stand for snapshots 2, 5 and 11, counted from key 36; the release adds no event,
    // hence three.
    const auto events = route ({ { 0, on (38) }, { 10, on (41) }, { 20, on (47) }, { 30, off (41) } });

    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[2].note, 47);

    runMessageThread();
    // All three presses wait for the same run of the message thread, and the last decides: 47 - 36
    // = 11.
    EXPECT_EQ (get ("snapshot_snap"), 11.0f);
    EXPECT_EQ (processor.getCurrentSnapshot(), 11);
}

TEST_F (RoutingFixture, AKeyForTheSelectedSnapshotChangesNoParameter)
{
    struct ChangeCounter : public juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    };

    set ("snapshot_snapmidi", 1.0f);
    // Set before the listener is added, so this change is not counted.
    set ("snapshot_snap", 4.0f);

    ChangeCounter counter;
    auto* snapshotParameter = processor.getParameters()[indexOf ("snapshot_snap")];
    snapshotParameter->addListener (&counter);
    // Declared after counter and so destroyed before it: the parameter never keeps a pointer to a
    // dead listener, even when the ASSERT below returns early.
    const juce::ScopeGuard removeListener { [&] { snapshotParameter->removeListener (&counter); } };

    // The event is still made for the selected snapshot; it is the parameter change that must not
    // follow.
    ASSERT_EQ (route ({ { 0, on (36 + 4) } }).size(), 1u);
    runMessageThread();
    EXPECT_EQ (counter.changes, 0);

    route ({ { 0, on (36 + 5) } });
    runMessageThread();
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (get ("snapshot_snap"), 5.0f);
}

TEST_F (RoutingFixture, ATransposeRangeOverlappingTheSnapshotKeysWins)
{
    set ("fx_tp_midictrl", 1.0f);
    set ("snapshot_snapmidi", 1.0f);
    // Base 30 spans keys 30 to 54 and so covers the snapshot keys 36 to 47. Key 40 would otherwise
    // select snapshot 4.
    processor.transpData.baseNote = 30;

    const auto events = route ({ { 0, on (40) } });
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].type, MidiMapEvent::transposeKey);
}

TEST_F (RoutingFixture, TheTriggerKeyReportsDownAndUp)
{
    set ("miditrig_onoff", 1.0f);
    // A note-on with velocity 0 counts as a release, and key 49, next to the trigger key, makes no
    // event.
    const auto events = route ({ { 1, on (48) }, { 2, off (48) }, { 3, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 0) }, { 4, on (49) } });

    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].isOn, 1);
    EXPECT_EQ (events[1].isOn, 0);
    EXPECT_EQ (events[2].isOn, 0);

    // Trigger events pass through the same event list, but draining them must leave the snapshot
    // alone.
    const auto snapshotBefore = get ("snapshot_snap");
    runMessageThread();
    EXPECT_EQ (get ("snapshot_snap"), snapshotBefore);
}

TEST_F (RoutingFixture, MalformedAndForeignMessagesAreSkipped)
{
    set ("fx_tp_midictrl", 1.0f);
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x60, 0x00, 0xf7 };

    // The controller and the aftertouch carry the number 60, a valid transpose key, so the kind of
    // message has to be checked before its number.
    const auto events = route ({ { 0, juce::MidiMessage::controllerEvent (1, 60, 100) },
                                 { 1, juce::MidiMessage (sysex, (int) sizeof (sysex)) },
                                 { 2, juce::MidiMessage::aftertouchChange (1, 60, 10) } });
    EXPECT_TRUE (events.empty());
}

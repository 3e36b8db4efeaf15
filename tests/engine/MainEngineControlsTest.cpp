// The main engine's output under parameter automation, the effect rack, the all-notes-off request,
// bypass, and a host that reports no usable tempo.

#include "engine/EngineHarnessSupport.h"
#include "support/CaseName.h"

using namespace EngineHarness;

namespace
{
    constexpr juce::int64 oneBar = 16 * samplesPerSixteenthAt120;
}

//==============================================================================
namespace
{
    struct AutomationCase
    {
        const char* name;
        std::vector<std::pair<const char*, float>> changes;
        int keyShift;  // added to every note after the change
        int channel;   // the channel after the change
    };

    struct MainEngineAutomation : public ::testing::TestWithParam<AutomationCase> {};
}

TEST_P (MainEngineAutomation, ChangesTheNotesFromTheNextStep)
{
    const auto& c = GetParam();
    EngineHost h;
    h.setPitches (distinctPitches);
    h.play (oneBar - 5000, hostBlock); // the bar's last note (sample 90011) still sounds

    for (const auto& [id, value] : c.changes)
        h.set (id, value);

    h.play (oneBar + 4900, hostBlock); // short of the third bar's first step

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), 32u);

    for (int k = 0; k < 32; ++k)
    {
        const auto& n = ledger.notes[(size_t) k];
        const auto after = k >= 16;
        EXPECT_EQ (n.key, 48 + distinctPitches[(size_t) defaultWalkCell (k)] + (after ? c.keyShift : 0)) << k;
        EXPECT_EQ (n.channel, after ? c.channel : 1) << k;
    }
}

INSTANTIATE_TEST_SUITE_P (MainEngineControls, MainEngineAutomation,
                          ::testing::Values (AutomationCase { "hexaPitches", { { "hexa_pitch1", 1.0f }, { "hexa_pitch2", 3.0f }, { "hexa_pitch3", 5.0f },
                                                                              { "hexa_pitch4", 6.0f }, { "hexa_pitch5", 8.0f }, { "hexa_pitch6", 10.0f },
                                                                              { "hexa_pitch7", 12.0f } }, 1, 1 },
                                             AutomationCase { "midiChannel", { { "seq_midich", 6.0f } }, 0, 7 },
                                             AutomationCase { "pitchShift", { { "seq_pshift", -12.0f } }, -12, 1 }),
                          caseName);

//==============================================================================
// The rack runs transpose, octave and scale in that order by default.
namespace
{
    struct RackCase
    {
        const char* name;
        float transpose;
        float octave;
        const char* scale;
        int expectedKey; // from the sequencer's 48
    };

    struct MainEngineRack : public ::testing::TestWithParam<RackCase> {};
}

TEST_P (MainEngineRack, EditsTheNotesInRackOrder)
{
    const auto& c = GetParam();
    EngineHost h;
    h.set ("fx_tp", c.transpose);
    h.set ("fx_oct", c.octave);
    h.processor.scaleData.setScaleText (c.scale);

    h.play (4 * samplesPerSixteenthAt120, hostBlock);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 4u);

    for (const auto& n : ledger.notes)
        EXPECT_EQ (n.key, c.expectedKey);
}

namespace
{
    constexpr auto identity = "SCALE:0 1 2 3 4 5 6 7 8 9 10 11";
    constexpr auto sharpsDown = "SCALE:0 0 2 2 4 5 5 7 7 9 9 11"; // C# to C, D# to D, ...
}

INSTANTIATE_TEST_SUITE_P (MainEngineControls, MainEngineRack,
                          ::testing::Values (RackCase { "untouched", 0.0f, 0.0f, identity, 48 },
                                             RackCase { "transpose", 7.0f, 0.0f, identity, 55 },
                                             RackCase { "octaveDown", 0.0f, -1.0f, identity, 36 },
                                             RackCase { "both", -3.0f, 2.0f, identity, 69 },
                                             // transposed first, then octave, then forced into the scale: 48 + 1 + 12 = 61 -> 60
                                             RackCase { "scaleLast", 1.0f, 1.0f, sharpsDown, 60 }),
                          caseName);

//==============================================================================
TEST (MainEngineControls, AllNotesOffRequestClearsTheBlockAndSilencesTheChannel)
{
    EngineHost h;
    h.set ("seq_midich", 4.0f);
    h.set ("seq_gate", 0.99f); // step 3 (sample 18002) sounds until 23934
    h.play (23747, hostBlock);

    // The timer that a state restore starts; the next block ends step 3 at 23934 and starts step 4
    // at 24003, and the request replaces both by the sweep at its first sample.
    h.processor.timerCallback (Kovastrata2_freeAudioProcessor::allNotesOffTimer);
    const auto start = h.host.getTimelinePosition();
    const auto events = MidiCapture::notesOnly (h.block (hostBlock));

    ASSERT_EQ (events.size(), 128u);

    for (int key = 0; key < 128; ++key)
    {
        EXPECT_TRUE (events[(size_t) key].message.isNoteOff());
        EXPECT_EQ (events[(size_t) key].message.getNoteNumber(), key);
        EXPECT_EQ (events[(size_t) key].message.getChannel(), 5);
        EXPECT_EQ (events[(size_t) key].sample, start);
    }

    // Only once (key 0, which the sequencer never plays here, is not ended again); the notes
    // after it play and end as usual.
    const auto sweepEnd = h.host.getCaptured().size();
    h.play (oneBar, hostBlock);
    EXPECT_TRUE (std::none_of (h.host.getCaptured().begin() + (long) sweepEnd, h.host.getCaptured().end(),
                               [] (const auto& e) { return e.message.isNoteOff() && e.message.getNoteNumber() == 0; }));

    stopAndRelease (h);
    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_EQ (ledger.notes.size(), 4u + 16u);
}

//==============================================================================
namespace
{
    struct MainEngineBypass : public ::testing::TestWithParam<bool> {};
}

TEST_P (MainEngineBypass, EndsTheSoundingNotesOnceWhenItBegins)
{
    const auto noteSounding = GetParam();
    EngineHost h;
    h.setPitches (distinctPitches);
    h.set ("seq_midich", 1.0f);
    h.play (noteSounding ? 1000 : 4000, hostBlock); // step 0 sounds until sample 2993

    juce::AudioBuffer<float> audio (2, hostBlock);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), 3);
    h.processor.processBlockBypassed (audio, midi);

    std::vector<CapturedEvent> heard = h.host.getCaptured();
    const auto bypassSample = h.host.getTimelinePosition();

    int noteOffs = 0;
    bool controllerPassed = false;

    for (const auto m : midi)
    {
        const auto message = m.getMessage();
        heard.push_back ({ bypassSample, message });
        noteOffs += message.isNoteOff() && message.getChannel() == 2 ? 1 : 0;
        controllerPassed = controllerPassed || message.isController();
    }

    EXPECT_EQ (noteOffs, noteSounding ? 128 : 0);
    EXPECT_TRUE (controllerPassed) << "the host's MIDI passes while bypassed";

    juce::MidiBuffer second;
    h.processor.processBlockBypassed (audio, second);
    EXPECT_TRUE (second.isEmpty());

    // Back from bypass, it plays on and leaves nothing hanging.
    const auto resumeFrom = h.host.getCaptured().size();
    h.play (oneBar, hostBlock);
    stopAndRelease (h);
    heard.insert (heard.end(), h.host.getCaptured().begin() + (long) resumeFrom, h.host.getCaptured().end());

    const auto ledger = readNotes (heard);
    EXPECT_GT (ledger.notes.size(), 10u);
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
}

INSTANTIATE_TEST_SUITE_P (MainEngineControls, MainEngineBypass, ::testing::Bool());

//==============================================================================
// A host that reports a tempo of 0, or none at all, while its song position moves on at the real
// tempo: the engine keeps the last tempo it knew (120 before any) and the figures stay finite.
namespace
{
    class ScriptedPlayHead final : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return info; }
        PositionInfo info;
    };

    struct TempoCase
    {
        const char* name;
        double knownTempo;   // the tempo reported for the first bar; 0 = none before
        bool missing;        // afterwards: no tempo at all rather than 0
        double realTempo;    // the tempo the song position moves at
    };

    struct MainEngineUnusableTempo : public ::testing::TestWithParam<TempoCase> {};
}

TEST_P (MainEngineUnusableTempo, KeepsTheLastKnownTempo)
{
    const auto& c = GetParam();
    EngineHost h;
    ScriptedPlayHead playHead;
    h.processor.setPlayHead (&playHead);

    std::vector<CapturedEvent> captured;
    juce::int64 timeline = 0;
    double ppq = 0.0;

    const auto samplesPerBar = (juce::int64) (4.0 * 60.0 / c.realTempo * sampleRate);

    const auto playFor = [&] (juce::int64 samples, std::optional<double> reportedTempo)
    {
        for (juce::int64 done = 0; done < samples; done += hostBlock)
        {
            playHead.info = {};
            playHead.info.setIsPlaying (true);
            playHead.info.setPpqPosition (ppq);

            if (reportedTempo.has_value())
                playHead.info.setBpm (*reportedTempo);

            juce::AudioBuffer<float> audio (2, hostBlock);
            juce::MidiBuffer midi;
            h.processor.processBlock (audio, midi);

            for (const auto m : midi)
                captured.push_back ({ timeline + m.samplePosition, m.getMessage() });

            timeline += hostBlock;
            ppq += hostBlock / sampleRate * c.realTempo / 60.0;
        }
    };

    if (c.knownTempo > 0.0)
        playFor (samplesPerBar, c.knownTempo); // 90 BPM: exactly 250 blocks

    // Two bars, short of the next bar's first step, long enough for the last note-off.
    const auto fromSample = timeline;
    playFor (2 * samplesPerBar - 3000, c.missing ? std::nullopt : std::optional<double> (0.0));

    const auto ledger = readNotes (MidiCapture::notesOnly (captured));
    std::vector<SoundedNote> later;

    for (const auto& n : ledger.notes)
        if (n.on >= fromSample - 1) // the bar's first step may start one sample early
            later.push_back (n);

    const auto samplesPerStep = 60.0 / c.realTempo / 4.0 * sampleRate;
    ASSERT_EQ (later.size(), 32u) << "one note per sixteenth";

    // Gate 0.5 of a 120-tick step at the kept tempo (samples per tick truncated to hundredths),
    // less 6 samples: finite, and the length of a note at that tempo.
    const auto samplesPerTick = std::floor (sampleRate * 60.0 / c.realTempo / 480.0 * 99.999999) * 0.01;
    const auto expectedLength = (juce::int64) (samplesPerTick * 120.0 * 0.5) - 6;

    for (size_t k = 0; k < later.size(); ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_NEAR ((double) (later[k].on - fromSample), (double) k * samplesPerStep, latestOnset (c.realTempo));
        EXPECT_EQ (later[k].off - later[k].on, expectedLength);
    }

    h.processor.setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (MainEngineControls, MainEngineUnusableTempo,
                          ::testing::Values (TempoCase { "zeroFromTheStart", 0.0, false, 120.0 },
                                             TempoCase { "missingFromTheStart", 0.0, true, 120.0 },
                                             TempoCase { "zeroAfter90", 90.0, false, 90.0 },
                                             TempoCase { "missingAfter90", 90.0, true, 90.0 }),
                          caseName);

//==============================================================================
// An empty block while the transport plays produces nothing and leaves the step state alone.
TEST (MainEngineControls, AnEmptyPlayingBlockDoesNothing)
{
    EngineHost h;
    h.play (hostBlock, hostBlock);

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setPpqPosition (0.5);
    info.setBpm (120.0);

    juce::MidiBuffer midiOut;
    h.engine().renderBlock (midiOut, {}, 0, info);
    EXPECT_TRUE (midiOut.isEmpty());

    h.play (oneBar - 100 - hostBlock, hostBlock);
    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_EQ (ledger.notes.size(), 16u);
}

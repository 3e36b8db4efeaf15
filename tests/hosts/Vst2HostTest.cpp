#include <gtest/gtest.h>

#include "PluginExpectations.h"
#include "Vst2Host.h"
#include "support/HostileText.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
    static constexpr float sampleRate = 48000.0f;
    static constexpr int maxBlockSize = 512;

    /** JUCE's VST2 wrapper copies names into the host's buffer up to this many characters plus the
        terminator, well past the interface's nominal 8. */
    static constexpr size_t wrapperNameLimit = 32;
}

class Vst2HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<Vst2Host> (KOVA_VST2_PLUGIN_FILE);
        ASSERT_NE (host->getEffect(), nullptr) << host->getError();
    }

    std::string getString (int opcode, int index = 0)
    {
        size_t bytesWritten = 0;
        return host->getString (opcode, index, bytesWritten);
    }

    std::unique_ptr<Vst2Host> host;
};

TEST_F (Vst2HostTest, EffectDescribesThePlugin)
{
    const auto& effect = *host->getEffect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.uniqueID, CCONST ('K', 'v', '4', '2'));
    EXPECT_EQ (effect.numParams, KovaExpected::numParameters);
    EXPECT_NE (effect.flags & effFlagsProgramChunks, 0);
    EXPECT_NE (effect.flags & effFlagsIsSynth, 0);
    EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);

    // The processor is a MIDI effect, which JUCE's wrapper always shows with two ins and two outs.
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);

    host->open (sampleRate, maxBlockSize);
    EXPECT_EQ (host->dispatch (effGetVendorVersion), KovaExpected::vst2VendorVersion);
    EXPECT_EQ (host->dispatch (effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ (getString (effGetEffectName), KovaExpected::name);
    EXPECT_EQ (getString (effGetProductString), KovaExpected::name);
    EXPECT_EQ (getString (effGetVendorString), KovaExpected::vendor);
}

// VST3 and LV2 hosts list the one program by the preset name; a VST 2.4 host keeps the empty one.
TEST_F (Vst2HostTest, TheOneProgramKeepsAnEmptyName)
{
    host->open (sampleRate, maxBlockSize);
    EXPECT_EQ (host->getEffect()->numPrograms, 1);
    EXPECT_EQ (getString (effGetProgramName), "");
    EXPECT_EQ (getString (effGetProgramNameIndexed, 0), "");
}

TEST_F (Vst2HostTest, ParametersShowNamesAndDefaults)
{
    host->open (sampleRate, maxBlockSize);

    for (const auto& expected : KovaExpected::sampleParameters)
    {
        SCOPED_TRACE (expected.name);
        size_t bytesWritten = 0;
        const auto name = host->getString (effGetParamName, expected.index, bytesWritten);

        EXPECT_EQ (name, std::string (expected.name).substr (0, wrapperNameLimit));
        EXPECT_LE (bytesWritten, wrapperNameLimit + 1);
        EXPECT_NEAR (host->getEffect()->getParameter (host->getEffect(), expected.index), expected.normalisedDefault, 1.0e-5f);
    }
}

TEST_F (Vst2HostTest, StoppedBlocksHandTheHostNothing)
{
    host->open (sampleRate, maxBlockSize);
    host->start();
    EXPECT_TRUE (host->wasMidiRequested());

    for (const int numSamples : { maxBlockSize, maxBlockSize, 100, 1 })
    {
        SCOPED_TRACE (numSamples);
        host->process (numSamples);

        EXPECT_TRUE (host->getReceivedEvents().empty());

        for (int channel = 0; channel < host->getEffect()->numOutputs; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (host->getOutput (channel)[static_cast<size_t> (i)], 0.0f) << "channel " << channel;
    }

    EXPECT_GT (host->getNumTimeRequests(), 0);
    host->stop();
}

// A host such as Qtractor hands every event on to the track's MIDI output as raw bytes: a synth
// there must get only the plug-in's notes and controllers, never a byte it reads as System Reset.
TEST_F (Vst2HostTest, PlayingAndStoppedBlocksHandTheHostOnlyChannelMessagesInsideTheBlock)
{
    host->open (sampleRate, maxBlockSize);
    host->start();

    const auto blocksPerSecond = (int) sampleRate / maxBlockSize;
    auto noteOns = 0;

    // 4 bars at the host's 120 BPM, then a second stopped.
    for (int block = 0; block < 9 * blocksPerSecond; ++block)
    {
        SCOPED_TRACE (block);
        host->setPlaying (block < 8 * blocksPerSecond);
        host->process (maxBlockSize);

        for (const auto& event : host->getReceivedEvents())
        {
            ASSERT_FALSE (event.bytes.empty());
            EXPECT_EQ (event.type, kVstMidiType);
            EXPECT_GE (event.bytes.front(), 0x80);
            EXPECT_LT (event.bytes.front(), 0xf0);
            EXPECT_GE (event.deltaFrames, 0);
            EXPECT_LT (event.deltaFrames, maxBlockSize);
            noteOns += (event.bytes.front() & 0xf0) == 0x90 && event.bytes.size() > 2 && event.bytes[2] > 0 ? 1 : 0;
        }
    }

    EXPECT_GT (noteOns, 0);
    host->stop();
}

// The opcodes the fst headers leave without a number reach JUCE's handlers by their VST 2.4 numbers.
TEST_F (Vst2HostTest, OpcodesFstLeavesUnnumberedGetJucesAnswers)
{
    struct OpcodeCase
    {
        const char* name;
        int opcode;
        VstIntPtr answer;
    };

    static constexpr OpcodeCase cases[] {
        { "MIDI input channels", Vst24Opcode::getNumMidiInputChannels, 16 },
        { "MIDI output channels", Vst24Opcode::getNumMidiOutputChannels, 16 },
        { "tail size in samples", Vst24Opcode::getTailSize, 0 }, // the processor has no tail
    };

    host->open (sampleRate, maxBlockSize);

    for (const auto& c : cases)
        EXPECT_EQ (host->dispatch (c.opcode), c.answer) << c.name;

    EXPECT_EQ (host->canDo ("bypass"), 1);
}

namespace
{
    bool isNoteOn (const Vst2Host::ReceivedEvent& event)
    {
        return event.type == kVstMidiType && event.bytes.size() >= 3
            && (event.bytes[0] & 0xf0) == 0x90 && event.bytes[2] != 0;
    }

    bool passedOn (const Vst2Host& host, const Vst2Host::ShortMessage& message)
    {
        const auto& events = host.getReceivedEvents();

        return std::any_of (events.begin(), events.end(), [&message] (const auto& event)
        {
            return event.type == kVstMidiType && event.deltaFrames == message.deltaFrames && event.bytes.size() >= 3
                && std::equal (std::begin (message.bytes), std::end (message.bytes), event.bytes.begin());
        });
    }

    /** Plays blocks and counts the note-ons the plug-in sends. */
    long playCountingNoteOns (Vst2Host& host, int numBlocks)
    {
        long noteOns = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            host.process (maxBlockSize);
            const auto& events = host.getReceivedEvents();
            noteOns += std::count_if (events.begin(), events.end(), isNoteOn);
        }

        return noteOns;
    }
}

// A bypassed plug-in sends no note of its own and passes the host's MIDI as it came (the notes still
// sounding when bypass begins get their note-offs); bypassed no more, it plays its sequence again.
TEST_F (Vst2HostTest, BypassPassesTheHostsNotesAndThePluginPlaysAgainAfter)
{
    static constexpr int blocksPerPhase = 48; // about four of the default sixteenths at 120 bpm

    host->open (sampleRate, maxBlockSize);
    host->start();
    host->setPlaying (true);
    ASSERT_GT (playCountingNoteOns (*host, blocksPerPhase), 0);

    EXPECT_EQ (host->setBypass (true), 1);

    // A key the plug-in never plays, on a channel of its own.
    static constexpr unsigned char hostKey = 72;
    const std::vector<Vst2Host::ShortMessage> hostNotes { { { 0x92, hostKey, 90 }, 16 }, { { 0x82, hostKey, 0 }, 400 } };
    int blocksPassingTheHostsNotes = 0;
    long ownNoteOns = 0;

    for (int block = 0; block < blocksPerPhase; ++block)
    {
        host->sendMidi (hostNotes);
        host->process (maxBlockSize);

        if (std::all_of (hostNotes.begin(), hostNotes.end(), [this] (const auto& note) { return passedOn (*host, note); }))
            ++blocksPassingTheHostsNotes;

        const auto& events = host->getReceivedEvents();
        ownNoteOns += std::count_if (events.begin(), events.end(),
                                     [] (const auto& event) { return isNoteOn (event) && event.bytes[1] != hostKey; });
    }

    EXPECT_EQ (blocksPassingTheHostsNotes, blocksPerPhase);
    EXPECT_EQ (ownNoteOns, 0);

    EXPECT_EQ (host->setBypass (false), 1);
    EXPECT_GT (playCountingNoteOns (*host, blocksPerPhase), 0);
    host->stop();
}

TEST_F (Vst2HostTest, ChunkCarriesAChangedParameterIntoAFreshInstance)
{
    host->open (sampleRate, maxBlockSize);
    auto* effect = host->getEffect();
    effect->setParameter (effect, KovaExpected::changedParameterIndex, KovaExpected::changedNormalisedValue);
    const auto chunk = host->getChunk();
    ASSERT_FALSE (chunk.empty());

    Vst2Host fresh (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (fresh.getEffect(), nullptr) << fresh.getError();
    fresh.open (sampleRate, maxBlockSize);
    auto* freshEffect = fresh.getEffect();
    ASSERT_NEAR (freshEffect->getParameter (freshEffect, KovaExpected::changedParameterIndex),
                 KovaExpected::changedParameterDefault, 1.0e-5f);

    fresh.setChunk (chunk);

    EXPECT_NEAR (freshEffect->getParameter (freshEffect, KovaExpected::changedParameterIndex),
                 KovaExpected::changedNormalisedValue, 1.0e-5f);
}

namespace
{
    /** The chunk a VST 2.4 host hands over for a state text: "VC2!", its length, the text. */
    std::vector<char> chunkOfText (const std::string& text)
    {
        std::vector<char> chunk { 'V', 'C', '2', '!' };
        const auto size = (std::uint32_t) text.size();

        for (int shift = 0; shift < 32; shift += 8)
            chunk.push_back ((char) ((size >> shift) & 0xff));

        chunk.insert (chunk.end(), text.begin(), text.end());
        return chunk;
    }
}

// JUCE decodes an attribute "base64:x" as binary data and allocates the byte count it states: a
// count of -1 aborted the host through the chunk. Such names are dropped and the rest restored.
TEST_F (Vst2HostTest, NamesJuceGivesAMeaningAreDroppedAndTheRestRestored)
{
    host->open (sampleRate, maxBlockSize);
    auto* effect = host->getEffect();

    // Each document sets the clock to 1 of 0..9 beside the names it should lose.
    for (const auto& c : HostileText::meaningfulNames ("KOVASTRATA2FREE", "seq_clock", "uistate"))
    {
        effect->setParameter (effect, KovaExpected::changedParameterIndex, KovaExpected::changedNormalisedValue);
        host->setChunk (chunkOfText (c.text));

        EXPECT_NEAR (effect->getParameter (effect, KovaExpected::changedParameterIndex), 1.0f / 9.0f, 1.0e-5f) << c.name;
    }
}

// Every hostile document the readers' tests know, as the chunk a VST 2.4 host hands over, is
// refused with the state set before kept.
TEST_F (Vst2HostTest, HostileChunksAreRefusedWithTheStateKept)
{
    host->open (sampleRate, maxBlockSize);
    auto* effect = host->getEffect();
    effect->setParameter (effect, KovaExpected::changedParameterIndex, KovaExpected::changedNormalisedValue);

    for (const auto& hostile : HostileText::documents ("KOVASTRATA2FREE"))
    {
        host->setChunk (chunkOfText (hostile.text));

        EXPECT_NEAR (effect->getParameter (effect, KovaExpected::changedParameterIndex),
                     KovaExpected::changedNormalisedValue, 1.0e-5f) << hostile.name;
    }
}

//==============================================================================
// What JUCE's wrapper does that our MIDI effect never reaches, through the probe plug-in built on
// the same patched wrapper.
class Vst2ProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<Vst2Host> (KOVA_VST2_PROBE_FILE);
        ASSERT_NE (host->getEffect(), nullptr) << host->getError();
        host->open (sampleRate, maxBlockSize);
    }

    std::string getProgramName()
    {
        size_t bytesWritten = 0;
        return host->getString (effGetProgramName, 0, bytesWritten);
    }

    std::unique_ptr<Vst2Host> host;
};

// The wrapper sends its display and latency updates from its message thread, or in the host's
// next idle call, which delivers what is pending.
TEST_F (Vst2ProbeTest, DisplayAndLatencyUpdatesReachTheHostByTheirNumbers)
{
    struct UpdateCase
    {
        const char* change;
        int opcode;
        void (*make) (Vst2Host&);
    };

    static constexpr UpdateCase cases[] {
        { "program renamed", Vst24HostOpcode::updateDisplay,
          [] (Vst2Host& probe) { probe.dispatch (effSetProgramName, 0, 0, const_cast<char*> ("Renamed")); } },
        { "latency changed", Vst24HostOpcode::ioChanged, [] (Vst2Host& probe) { probe.dispatch (effSetProgram, 0, 1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        ASSERT_EQ (host->getNumCallbacks (c.opcode), 0);

        c.make (*host);
        host->idle();

        EXPECT_EQ (host->getNumCallbacks (c.opcode), 1);
    }

    EXPECT_EQ (host->getEffect()->initialDelay, 64);
}

// Each output is an active speaker; the left one starts a stereo pair.
TEST_F (Vst2ProbeTest, OutputPinsAnswerTheirFlags)
{
    using namespace Vst24PinFlag;

    EXPECT_EQ (host->getOutputPinFlags (0), isActive | useSpeaker | isStereo);
    EXPECT_EQ (host->getOutputPinFlags (1), isActive | useSpeaker);
    EXPECT_EQ (host->getOutputPinFlags (2), std::nullopt);
}

// The probe names its program after the frame rate of the host's last block.
TEST_F (Vst2ProbeTest, TheHostsSmpteFrameRateIsReadAsThatRate)
{
    struct RateCase
    {
        std::optional<int> smpteFrameRate;
        const char* frameRate;
    };

    static const RateCase cases[] {
        { 0, "24" },
        { 1, "25" },
        { 2, "30 pull-down" },      // 29.97
        { 3, "30" },
        { 4, "30 pull-down drop" }, // 29.97 drop
        { 5, "30 drop" },
        { 6, "24" },                // 16 mm film
        { 7, "24" },                // 35 mm film
        { 10, "24 pull-down" },     // 23.976
        { 11, "25 pull-down" },     // 24.975
        { 12, "60 pull-down" },     // 59.94
        { 13, "60" },
        { 8, "none" },              // no rate of the interface
        { std::nullopt, "none" },   // the host gives none
    };

    host->start();

    for (const auto& c : cases)
    {
        host->setSmpteFrameRate (c.smpteFrameRate);
        host->process (maxBlockSize);

        EXPECT_EQ (getProgramName(), c.frameRate) << "smpteFrameRate " << c.smpteFrameRate.value_or (-1);
    }

    host->stop();
}

// The host sets the probe's first parameter on a worker and records it once the set returns, as it
// then knows what it set. Within that set, once the value is in the parameter (and the plug-in
// reports the second one, which follows it), the host's GUI thread restores a state that sets the
// parameter again: the plug-in's own value comes later and is the one the parameter ends with. The
// host hears it after its set has returned, and its record ends with the plug-in's value.
TEST_F (Vst2ProbeTest, ARestoreWithinTheHostsSetOnAnotherThreadIsToldOnceTheSetHasReturned)
{
    constexpr int level = 0, follower = 1;
    constexpr float hostsValue = 0.6f, restoredValue = 0.2f;
    ASSERT_EQ (host->getEffect()->numParams, 2);

    std::mutex recordLock;
    float record = 0.5f;
    const auto recordValue = [&] (float value)
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        record = value;
    };

    const auto readRecord = [&]
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        return record;
    };

    std::atomic<std::thread::id> setting {};
    std::atomic<bool> inSet { false }, restored { false };
    host->answerAutomationWith ([&] (int index, float value)
    {
        if (index == level)
            recordValue (value);

        if (index != follower || std::this_thread::get_id() != setting.load() || inSet.exchange (true))
            return;

        waitUntil ([&] { return restored.load(); });
    });

    std::thread worker ([&]
    {
        setting = std::this_thread::get_id();
        host->setParameter (level, hostsValue);
        recordValue (hostsValue);
    });

    EXPECT_TRUE (waitUntil ([&] { return inSet.load(); })) << "the set never moved the follower";

    std::vector<char> state (sizeof (restoredValue));
    std::memcpy (state.data(), &restoredValue, sizeof (restoredValue));
    host->setChunk (state);
    restored = true;
    worker.join();

    // The host's next calls: whatever waits reaches it now.
    for (int i = 0; i < 3; ++i)
        host->idle();

    EXPECT_FLOAT_EQ (host->getParameter (level), restoredValue);
    EXPECT_FLOAT_EQ (readRecord(), restoredValue) << "the host holds its own set where the plug-in holds the restored value";
}

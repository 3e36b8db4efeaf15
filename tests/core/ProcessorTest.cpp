#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

namespace
{
    struct ProcessorFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        // A stopped transport: the engine writes nothing, so what the processor adds shows.
        ProcessorFixture() { host.transport.playing = false; }

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
    };

    juce::MidiBuffer processOnce (juce::AudioProcessor& processor, int numSamples, juce::MidiBuffer midi)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        processor.processBlock (audio, midi);
        return midi;
    }
}

TEST_F (ProcessorFixture, HostSeesTheFixedAnswers)
{
    EXPECT_EQ (processor.getName(), "KOVA-Strata2_free");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_TRUE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (ProcessorFixture, HostParametersFollowTheTable)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), ParameterTable::numParameters);

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_EQ (parameter->paramID, processor.getParameterTable().getId (i));
        EXPECT_EQ (parameter->getName (100), processor.getParameterTable().getName (i));
        EXPECT_EQ (parameter->getLabel(), processor.getParameterTable().getName (i));
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), processor.getParameterTable().getDefault (i)) << i;
        EXPECT_FLOAT_EQ (processor.getParameterByIndex (i), processor.getParameterTable().getDefault (i)) << i;
    }
}

TEST_F (ProcessorFixture, AnEmptyBlockCarriesOneMarkerAtItsLastSample)
{
    const auto midi = processOnce (processor, 300, {});

    ASSERT_EQ (midi.getNumEvents(), 1);
    const auto event = *midi.begin();
    EXPECT_EQ (event.samplePosition, 299);
    EXPECT_TRUE (event.getMessage().isTextMetaEvent());
    EXPECT_EQ (event.getMessage().getTextFromTextMetaEvent(), "d");
}

TEST_F (ProcessorFixture, InputNotesNeverPassThrough)
{
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100), 3);
    input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 10);

    const auto midi = processOnce (processor, 128, input);

    for (const auto metadata : midi)
        EXPECT_TRUE (metadata.getMessage().isTextMetaEvent());
}

TEST_F (ProcessorFixture, AZeroLengthBlockLeavesTheBufferAlone)
{
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100), 0);

    const auto midi = processOnce (processor, 0, input);

    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOn());
}

TEST_F (ProcessorFixture, ABlockLongerThanAnnouncedIsPlayedSafely)
{
    const auto midi = processOnce (processor, 5000, {});

    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ ((*midi.begin()).samplePosition, 4999);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 512u);
}

TEST (ProcessorPrepare, KeepsTheLargestBlockAndFollowsTheSampleRate)
{
    HostHarness host (44100.0, 512);
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    host.prepare (44100.0, 256);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 512u);
    EXPECT_EQ (processor.getProcessSpec().sampleRate, 44100.0);

    host.prepare (48000.0, 256);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 512u);
    EXPECT_EQ (processor.getProcessSpec().sampleRate, 48000.0);

    host.prepare (48000.0, 1024);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 1024u);
}

TEST (ProcessorWrapper, AnLv2InstanceWritesNoMarker)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    HostHarness host (48000.0, 256);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    host.transport.playing = false;

    EXPECT_TRUE (host.processBlock (256).empty());
}

TEST (ProcessorHostStartSync, OnlyLogicAndCubaseWaitForABeatLine)
{
    using Host = juce::PluginHostType;

    for (const auto type : { Host::AppleLogic, Host::SteinbergCubase5Bridged, Host::SteinbergCubase8, Host::SteinbergCubaseGeneric, Host::SteinbergCubase10_5 })
        EXPECT_TRUE (Kovastrata2_freeAudioProcessor::hostNeedsStartSync (type)) << (int) type;

    for (const auto type : { Host::Reaper, Host::AppleMainStage, Host::AppleGarageBand, Host::SteinbergNuendo5, Host::Ardour, Host::UnknownHost })
        EXPECT_FALSE (Kovastrata2_freeAudioProcessor::hostNeedsStartSync (type)) << (int) type;
}

TEST_F (ProcessorFixture, TriggerSettingsTruncateAndSwitchAboveHalf)
{
    struct Case { const char* id; float value; bool on; int mode; };

    for (const auto& c : { Case { "miditrig_mode", 1.9f, false, 1 },
                           Case { "miditrig_onoff", 0.5f, false, 1 },
                           Case { "miditrig_onoff", 0.51f, true, 1 },
                           Case { "miditrig_mode", 2.0f, true, 2 } })
    {
        processor.parameterChanged (c.id, c.value);
        EXPECT_EQ (processor.midiTrigger.on.load(), c.on) << c.id << " " << c.value;
        EXPECT_EQ (processor.midiTrigger.mode.load(), c.mode) << c.id << " " << c.value;
    }

    EXPECT_FALSE (processor.midiTrigger.setParameterIfOwned ("seq_mode", 1.0f));
}

TEST_F (ProcessorFixture, SettingByIndexClampsAndAlwaysNotifies)
{
    const auto mode = indexOf ("miditrig_mode");

    processor.setParameterByIndex (mode, 7.0f);
    EXPECT_EQ (processor.getParameterByIndex (mode), 2.0f);
    EXPECT_EQ (processor.midiTrigger.mode.load(), 2);

    // The record is changed behind the store's back; setting the same value again must still
    // reach it, as the snapshot push relies on.
    processor.midiTrigger.mode = 0;
    processor.setParameterByIndex (mode, 2.0f);
    EXPECT_EQ (processor.midiTrigger.mode.load(), 2);
}

TEST_F (ProcessorFixture, ExtraTreesStartWithTheirDefaults)
{
    EXPECT_EQ (processor.getMidiFxTree()["midifx_order"].toString(), "MIDIFX:20 10 40");
    EXPECT_EQ ((int) processor.getMidiFxTree()["midifx_lock"], 0);
    EXPECT_EQ (processor.getMidiFxTree()["midifx_scalelabel"].toString(), "Scale");
    EXPECT_EQ ((int) processor.getUiStateTree()["bottompanel"], 1);
    EXPECT_EQ (processor.getScaleTree()["scale_map"].toString(), "");
    EXPECT_EQ (processor.getVeloCurveTree().getNumChildren(), 2);
    EXPECT_EQ (processor.getValueTreeState().state.getType().toString(), "KOVASTRATA2FREE");
}

TEST_F (ProcessorFixture, InitPresetKeepsTheChannelAndLockedEffects)
{
    const auto channel = indexOf ("seq_midich");
    const auto octave = indexOf ("fx_oct");
    const auto clock = indexOf ("seq_clock");

    for (const auto lock : { 0, 1 })
    {
        processor.getMidiFxTree().setProperty ("midifx_lock", lock, nullptr);
        processor.setParameterByIndex (channel, 9.0f);
        processor.setParameterByIndex (octave, 2.0f);
        processor.setParameterByIndex (clock, 3.0f);

        processor.loadInitPreset();

        EXPECT_EQ (processor.getParameterByIndex (channel), 9.0f);
        EXPECT_EQ (processor.getParameterByIndex (clock), 7.0f);
        EXPECT_EQ (processor.getParameterByIndex (octave), lock == 1 ? 2.0f : 0.0f);
    }
}

/** A snapshot other than the first is selected and both it and the first hold changed values:
    selecting snapshot 0 on the way must not bring the old values back into the host parameters. */
TEST_F (ProcessorFixture, InitPresetShowsDefaultsNotAnOldSnapshot)
{
    const auto& table = processor.getParameterTable();
    const auto velo = indexOf ("seq_velo");
    const auto pitch = indexOf ("hexa_pitch2");

    for (const auto snapshot : { 0, 3 })
    {
        processor.setParameterByIndex (indexOf ("snapshot_snap"), (float) snapshot);
        processor.setParameterByIndex (velo, 0.9f);
        processor.setParameterByIndex (pitch, 5.0f);
    }

    processor.loadInitPreset();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_FLOAT_EQ (processor.getParameterByIndex (i), table.getDefault (i)) << table.getId (i);

    EXPECT_EQ (processor.getCurrentSnapshot(), 0);

    for (const auto snapshot : { 0, 3 })
    {
        EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[(size_t) snapshot][SeqCtrlGroup::velo].value.load(),
                         table.getDefault (velo)) << snapshot;
        EXPECT_FLOAT_EQ (processor.hexaParams.snapshots[(size_t) snapshot].pitch[1].load(), table.getDefault (pitch)) << snapshot;
    }
}

/** Construction delivers every table default to its owner. Some records start from other values
    of their own (chainer size 4, LFO width 0, S&H wave 0), so those show whether it happened. */
TEST_F (ProcessorFixture, ConstructionDeliversTheTableDefaultsToTheRecords)
{
    EXPECT_EQ (processor.chainerParams.size.load(), 3);
    EXPECT_FLOAT_EQ (processor.lfoParams[0].width.load(), 1.0f);
    EXPECT_EQ (processor.sahParams[0].sourceWave.load(), 4);
    EXPECT_EQ (processor.seqCtrlParams.clockDivision.load(), 7);
    EXPECT_EQ (processor.midiRecData.recordLength.load(), 0);
    EXPECT_TRUE (processor.octData.on.load());

    const auto& hexa = processor.hexaParams.snapshots[0];
    EXPECT_FLOAT_EQ (hexa.stepAct[0].load(), 1.0f);
    EXPECT_FLOAT_EQ (hexa.centerStepAct[1].load(), 1.0f);
    EXPECT_FLOAT_EQ (hexa.stepOct[2].load(), 1.0f);
    EXPECT_DOUBLE_EQ (hexa.trigProb.load(), 1.0);
}

TEST_F (ProcessorFixture, HexaPitchFills)
{
    for (int round = 0; round < 50; ++round)
    {
        processor.randomizeHexaPitchParameters (0);

        for (int cell = 0; cell < 7; ++cell)
            EXPECT_LT (processor.getParameterByIndex (82 + cell), 12.0f);
    }

    processor.setParameterByIndex (89, 3.0f);
    processor.randomizeHexaPitchParameters (1);

    for (int i = 82; i <= 116; ++i)
        EXPECT_EQ (processor.getParameterByIndex (i), 0.0f) << i;
}

//==============================================================================
namespace
{
    /** How a host keeps the MIDI buffer it hands to processBlock. */
    enum class HostBuffer
    {
        roomyPerBlock,        // a new buffer every block, with more room than a block writes
        keptLikeJuceWrappers, // one buffer kept across blocks, made with 2,048 bytes, cleared between
        emptyPerBlock,        // a new buffer every block, with no room (our harness)
        smallPerBlock         // a new buffer every block, with JUCE's wrappers' 2,048 bytes
    };

    /** Plays a script through processBlock with the host's buffer kept one way, and collects what
        each block sent as raw bytes. Every block the host also sends the trigger key. */
    struct BufferModelHost
    {
        explicit BufferModelHost (HostBuffer model) : bufferModel (model)
        {
            kept.ensureSize (Kovastrata2_freeAudioProcessor::wrapperMidiBytes);
        }

        void set (const char* id, float value)
        {
            processor.setParameterByIndex (processor.getParameterTable().indexOf (id), value);
        }

        void play (int numBlocks, bool bypassed = false)
        {
            for (int i = 0; i < numBlocks; ++i)
            {
                // A new buffer stays alive, so that the next one never reuses its storage.
                if (bufferModel != HostBuffer::keptLikeJuceWrappers)
                    handed.push_back (std::make_unique<juce::MidiBuffer>());

                auto& midi = bufferModel == HostBuffer::keptLikeJuceWrappers ? kept : *handed.back();
                midi.clear();

                if (bufferModel == HostBuffer::roomyPerBlock)
                    midi.ensureSize (65536);
                else if (bufferModel == HostBuffer::smallPerBlock)
                    midi.ensureSize (Kovastrata2_freeAudioProcessor::wrapperMidiBytes);

                midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
                juce::AudioBuffer<float> audio (2, 512);

                if (bypassed)
                    processor.processBlockBypassed (audio, midi);
                else
                    processor.processBlock (audio, midi);

                sent.emplace_back (midi.data.begin(), midi.data.end());

                if (host.transport.playing)
                    host.transport.ppqPosition += 512 / 48000.0 * host.transport.bpm / 60.0;
            }
        }

        HostHarness host { 48000.0, 512 };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        std::vector<std::vector<juce::uint8>> sent;

    private:
        const HostBuffer bufferModel;
        juce::MidiBuffer kept;
        std::vector<std::unique_ptr<juce::MidiBuffer>> handed;
    };

    /** Long slurred notes on all 16 channels (one step of the slowest clock per trigger key, each
        on a channel and key of its own), silenced by request, by the stop and as bypass begins,
        with ordinary sixteenths in between. Nothing here draws a random number. */
    void playSilencingScript (BufferModelHost& h)
    {
        h.set ("seq_clock", 0.0f);
        h.set ("hexa_slurprob", 1.0f);
        h.set ("miditrig_onoff", 1.0f);
        h.set ("miditrig_mode", 2.0f);

        const auto holdEveryChannel = [&h]
        {
            h.host.transport.playing = true;

            for (int channel = 0; channel < 16; ++channel)
            {
                h.set ("seq_midich", (float) channel);
                h.set ("seq_pshift", (float) channel);
                h.play (1);
            }
        };

        holdEveryChannel();
        h.processor.getEngine().requestAllNotesOff();
        h.play (3);

        holdEveryChannel();
        h.host.transport.playing = false;
        h.play (4);

        holdEveryChannel();
        h.play (2, true);

        h.set ("miditrig_onoff", 0.0f);
        h.set ("seq_clock", 7.0f);
        h.host.transport.playing = true;
        h.play (40);
    }
}

// Whatever MIDI buffer the host hands, kept or new every block, roomy, small or empty, each block
// sends the same bytes: a block written beside a small buffer reaches it whole, and nothing of an
// earlier block or of the host's keys stays behind.
TEST (ProcessorOutput, IsTheSameWhateverBufferTheHostHands)
{
    // The output goes through the processor's own buffer into a kept buffer only at its first
    // block, into a new buffer at every block.
    BufferModelHost kept (HostBuffer::keptLikeJuceWrappers);
    playSilencingScript (kept);

    const auto silencings = std::count_if (kept.sent.begin(), kept.sent.end(),
                                           [] (const auto& bytes) { return bytes.size() >= 16 * 128 * 9; });
    ASSERT_EQ (silencings, 3) << "the script should silence all 16 channels three times";

    for (const auto model : { HostBuffer::roomyPerBlock, HostBuffer::emptyPerBlock, HostBuffer::smallPerBlock })
    {
        BufferModelHost h (model);
        playSilencingScript (h);
        ASSERT_EQ (h.sent.size(), kept.sent.size());

        for (size_t block = 0; block < h.sent.size(); ++block)
            EXPECT_EQ (h.sent[block], kept.sent[block]) << "host buffer " << (int) model << ", block " << block;
    }
}

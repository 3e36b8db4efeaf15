#include <gtest/gtest.h>

#include "HostedPluginTest.h"
#include "HostedStateChunk.h"
#include "PluginExpectations.h"
#include "support/CaseName.h"
#include "support/HostileText.h"

// The unit and program-list interface of the VST3 SDK that JUCE's hosting compiles.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

namespace
{
    /** How a format presents the plug-in to a host. */
    struct FormatCase
    {
        HostedFormat format;
        const char* label;
        bool reportsVersion;   // JUCE's LV2 scan leaves the description's version empty
        bool keepsIndexOrder;  // JUCE's LV2 host orders patch parameters by their URI
    };

    void PrintTo (const FormatCase& formatCase, std::ostream* stream) { *stream << formatCase.label; }

    /** The program names a VST3 host reads from the plug-in's program lists (JUCE's hosting
        shows programs only for plug-ins with a program-change parameter, which one program
        does not get). */
    struct Vst3ProgramNames : public juce::ExtensionsVisitor
    {
        juce::StringArray names;

        void visitVST3Client (const VST3Client& client) override
        {
            using namespace Steinberg;
            auto* component = client.getIComponentPtr();
            Vst::IUnitInfo* unitInfo = nullptr;

            if (component == nullptr
                || component->queryInterface (Vst::IUnitInfo_iid, reinterpret_cast<void**> (&unitInfo)) != kResultOk
                || unitInfo == nullptr)
                return;

            for (int32 list = 0; list < unitInfo->getProgramListCount(); ++list)
            {
                Vst::ProgramListInfo info {};

                if (unitInfo->getProgramListInfo (list, info) != kResultOk)
                    continue;

                for (int32 program = 0; program < info.programCount; ++program)
                {
                    Vst::String128 name {};

                    if (unitInfo->getProgramName (info.id, program, name) == kResultOk)
                        names.add (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name)));
                    else
                        names.add ("(no name given)");
                }
            }

            unitInfo->release();
        }
    };

    /** The names of the programs a host lists for the instance: the VST3 program lists, or the
        LV2 presets of the bundle. */
    juce::StringArray programNames (HostedFormat format, juce::AudioPluginInstance& instance)
    {
        if (format == HostedFormat::vst3)
        {
            Vst3ProgramNames visitor;
            instance.getExtensions (visitor);
            return visitor.names;
        }

        juce::StringArray names;

        for (int i = 0; i < instance.getNumPrograms(); ++i)
            names.add (instance.getProgramName (i));

        return names;
    }

    /** The instance's state with the preset name in its state document replaced. */
    juce::MemoryBlock withPresetName (HostedFormat format, juce::AudioPluginInstance& instance, const juce::String& name)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto chunk = findPluginChunk (format, hostState);
        const auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (document == nullptr)
            return {};

        document->setAttribute ("presetName", name);
        juce::MemoryBlock changedChunk;
        juce::AudioProcessor::copyXmlToBinary (*document, changedChunk);
        return replacePluginChunk (format, hostState, changedChunk);
    }

    const FormatCase formatCases[] {
        { HostedFormat::vst3, "VST3", true, true },
        { HostedFormat::lv2, "LV2", false, false },
    };
}

class HostedFormatTest : public HostedPluginTest<FormatCase> {};

TEST_P (HostedFormatTest, ScanDescribesThePlugin)
{
    const auto description = loader->describe (GetParam().format);

    EXPECT_EQ (description.name, KovaExpected::name);
    EXPECT_EQ (description.manufacturerName, KovaExpected::vendor);
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, KovaExpected::numOutputChannels);

    if (GetParam().reportsVersion)
    {
        EXPECT_EQ (description.version, KovaExpected::version);
    }
}

TEST_P (HostedFormatTest, InstanceShowsMidiChannelsAndParameters)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), KovaExpected::name);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), KovaExpected::numOutputChannels);

    // Both formats add the wrapper's bypass to the plug-in's own parameters.
    const auto& parameters = instance->getParameters();
    ASSERT_NE (instance->getBypassParameter(), nullptr);
    EXPECT_EQ (parameters.size(), KovaExpected::numParameters + 1);

    for (const auto& expected : KovaExpected::sampleParameters)
    {
        SCOPED_TRACE (expected.name);
        auto* parameter = findParameter (*instance, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_NEAR (parameter->getDefaultValue(), expected.normalisedDefault, 1.0e-5f);
        EXPECT_NEAR (parameter->getValue(), expected.normalisedDefault, 1.0e-5f);

        if (GetParam().keepsIndexOrder)
        {
            EXPECT_EQ (parameter->getParameterIndex(), expected.index);
        }
    }
}

TEST_P (HostedFormatTest, ProcessesEmptyBlocksWithTheHostTransport)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;
    TestPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (const bool playing : { false, true })
    {
        playHead.setPlaying (playing);

        for (int block = 0; block < 8; ++block)
        {
            SCOPED_TRACE (juce::String (playing ? "playing" : "stopped") + ", block " + juce::String (block));
            buffer.applyGain (0.0f);
            buffer.setSample (0, 0, 1.0f); // the plug-in must clear what it does not write
            const auto midi = processEmptyBlock (*instance, buffer);

            EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);

            // A block the plug-in plays nothing in hands the host no event.
            if (! playing)
            {
                EXPECT_TRUE (midi.isEmpty());
            }

            for (const auto metadata : midi)
            {
                EXPECT_GE (metadata.samplePosition, 0);
                EXPECT_LT (metadata.samplePosition, blockSize);
                EXPECT_FALSE (metadata.getMessage().isMetaEvent());
            }

            playHead.advance (blockSize, sampleRate);
        }
    }

    instance->releaseResources();
    instance->setPlayHead (nullptr);
}

TEST_P (HostedFormatTest, StateCarriesAChangedParameterIntoAFreshInstance)
{
    juce::MemoryBlock state;

    {
        const auto original = createInstance();
        ASSERT_NE (original, nullptr);
        auto* parameter = findParameter (*original, KovaExpected::changedParameterName);
        ASSERT_NE (parameter, nullptr);

        parameter->setValueNotifyingHost (KovaExpected::changedNormalisedValue);
        runEmptyBlocks (*original, 2);
        original->getStateInformation (state);
    }

    ASSERT_GT (state.getSize(), 0u);

    const auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    auto* parameter = findParameter (*restored, KovaExpected::changedParameterName);
    ASSERT_NE (parameter, nullptr);
    ASSERT_NEAR (parameter->getValue(), KovaExpected::changedParameterDefault, 1.0e-5f);

    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    runEmptyBlocks (*restored, 2);

    EXPECT_NEAR (parameter->getValue(), KovaExpected::changedNormalisedValue, 1.0e-5f);
}

// Every hostile document the readers' tests know, as the plug-in's part of a state the host
// restores through the format's real entry, is refused with the state set before kept.
namespace
{
    /** The plug-in's own chunk around a state text: "VC2!", its length, the text. */
    juce::MemoryBlock stateChunkOf (const std::string& text)
    {
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356); // "VC2!"
        chunk.writeInt ((int) text.size());
        chunk.write (text.data(), text.size());
        return chunk.getMemoryBlock();
    }
}

TEST_P (HostedFormatTest, HostileStateTextIsRefusedWithTheStateKept)
{
    const auto format = GetParam().format;
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto* parameter = findParameter (*instance, KovaExpected::changedParameterName);
    ASSERT_NE (parameter, nullptr);

    parameter->setValueNotifyingHost (KovaExpected::changedNormalisedValue);
    runEmptyBlocks (*instance, 2);
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    for (const auto& hostile : HostileText::documents ("KOVASTRATA2FREE"))
    {
        const auto hostileState = replacePluginChunk (format, hostState, stateChunkOf (hostile.text));
        ASSERT_FALSE (hostileState.isEmpty()) << hostile.name;

        instance->setStateInformation (hostileState.getData(), (int) hostileState.getSize());
        runEmptyBlocks (*instance, 2);
        EXPECT_NEAR (parameter->getValue(), KovaExpected::changedNormalisedValue, 1.0e-5f) << hostile.name;
    }
}

// JUCE decodes an attribute "base64:x" as binary data and allocates the byte count it states: a
// count of -1 aborted the host through this entry. Such names are dropped and the rest restored.
TEST_P (HostedFormatTest, NamesJuceGivesAMeaningAreDroppedAndTheRestRestored)
{
    const auto format = GetParam().format;
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto* parameter = findParameter (*instance, KovaExpected::changedParameterName);
    ASSERT_NE (parameter, nullptr);

    runEmptyBlocks (*instance, 2);
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    // Each document sets the clock to 1 of 0..9 beside the names it should lose.
    for (const auto& c : HostileText::meaningfulNames ("KOVASTRATA2FREE", "seq_clock", "uistate"))
    {
        // A host's value reaches an LV2 plug-in in the next run: before the restore, not after.
        parameter->setValueNotifyingHost (KovaExpected::changedNormalisedValue);
        runEmptyBlocks (*instance, 2);
        const auto state = replacePluginChunk (format, hostState, stateChunkOf (c.text));
        ASSERT_FALSE (state.isEmpty()) << c.name;

        instance->setStateInformation (state.getData(), (int) state.getSize());
        runEmptyBlocks (*instance, 2);
        EXPECT_NEAR (parameter->getValue(), 1.0f / 9.0f, 1.0e-5f) << c.name;
    }
}

// The one program has a name: the preset name of the instance where the host asks it (VST3), or
// of the instance that wrote the bundle's description when it was built (LV2).
TEST_P (HostedFormatTest, ListsItsOneProgramByName)
{
    const auto format = GetParam().format;
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (programNames (format, *instance), juce::StringArray ("Preset"));

    if (format != HostedFormat::vst3)
        return;

    for (const auto& [stored, shown] : { std::pair { "Bass Line", "Bass Line" }, std::pair { "", "Default" } })
    {
        const auto state = withPresetName (format, *instance, stored);
        ASSERT_GT (state.getSize(), 0u);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (programNames (format, *instance), juce::StringArray (shown)) << "stored \"" << stored << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, HostedFormatTest, ::testing::ValuesIn (formatCases),
                          caseLabel);

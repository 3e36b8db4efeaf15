#include <gtest/gtest.h>

#include "HostedPluginTest.h"
#include "PluginExpectations.h"
#include "support/CaseName.h"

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

    const FormatCase formatCases[] {
        { HostedFormat::vst3, "VST3", true, true },
        { HostedFormat::lv2, "LV2", false, false },
    };
}

class HostedFormatTest : public HostedPluginTest<FormatCase>
{
protected:
    /** Prepares like a host, processes a few empty blocks so that the plug-in takes and reports
        parameter changes, and releases. */
    static void runBlocks (juce::AudioPluginInstance& instance, int numBlocks)
    {
        TestPlayHead playHead;
        instance.setPlayHead (&playHead);
        instance.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);

        for (int i = 0; i < numBlocks; ++i)
            processEmptyBlock (instance, buffer);

        instance.releaseResources();
        instance.setPlayHead (nullptr);
    }

};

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

            // The empty-block marker is a meta event: VST3 drops it, the plug-in leaves it out of LV2.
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
        runBlocks (*original, 2);
        original->getStateInformation (state);
    }

    ASSERT_GT (state.getSize(), 0u);

    const auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    auto* parameter = findParameter (*restored, KovaExpected::changedParameterName);
    ASSERT_NE (parameter, nullptr);
    ASSERT_NEAR (parameter->getValue(), KovaExpected::changedParameterDefault, 1.0e-5f);

    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    runBlocks (*restored, 2);

    EXPECT_NEAR (parameter->getValue(), KovaExpected::changedNormalisedValue, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, HostedFormatTest, ::testing::ValuesIn (formatCases),
                          caseLabel);

#include <gtest/gtest.h>

#include "HostedPluginTest.h"
#include "HostedStateChunk.h"
#include "Lv2Host.h"
#include "PluginExpectations.h"
#include "support/CaseName.h"

#include <cmath>
#include <cstring>
#include <string>

/*  What the formats' wrappers read before the plug-in's own parser: JUCE's VST3 wrapper appends a
    private section holding its bypass to the plug-in's state, and its LV2 wrapper keeps the state
    as a base64 string headed by a byte count. A hostile section, count or string length is
    refused, with the state set before kept, and the states the wrappers write still travel, bypass
    included. The bypass follows only a state the plug-in took, and an LV2 restore of a state the
    plug-in refused answers failure. */

namespace
{
    /** What a host sees of an instance here: the changed parameter, and the bypass the wrapper adds. */
    struct SeenState
    {
        float clock = 0.0f;
        float bypass = 0.0f;
    };

    const SeenState defaults { KovaExpected::changedParameterDefault, 0.0f };
    const SeenState changed { KovaExpected::changedNormalisedValue, 1.0f };

    SeenState seenState (juce::AudioPluginInstance& instance)
    {
        const auto* clock = findParameter (instance, KovaExpected::changedParameterName);
        const auto* bypass = instance.getBypassParameter();
        return { clock != nullptr ? clock->getValue() : -1.0f, bypass != nullptr ? bypass->getValue() : -1.0f };
    }

    /** Sets the values through the host's parameters, lets the plug-in take them, and returns the
        state the host then saves. */
    juce::MemoryBlock hostStateWith (juce::AudioPluginInstance& instance, const SeenState& values)
    {
        if (auto* clock = findParameter (instance, KovaExpected::changedParameterName))
            clock->setValueNotifyingHost (values.clock);

        if (auto* bypass = instance.getBypassParameter())
            bypass->setValueNotifyingHost (values.bypass);

        runEmptyBlocks (instance, 2);
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    SeenState restored (juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
    {
        instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
        runEmptyBlocks (instance, 2);
        return seenState (instance);
    }

    /** JUCE's VST3 wrapper keeps its bypass in the state it writes, in its private section; an
        LV2 wrapper leaves the bypass port to the host. */
    bool wrapperStateHoldsBypass (HostedFormat format) { return format == HostedFormat::vst3; }

    ::testing::AssertionResult sees (HostedFormat format, const SeenState& seen, const SeenState& expected)
    {
        if (std::abs (seen.clock - expected.clock) < 1.0e-5f
            && (seen.bypass == expected.bypass || ! wrapperStateHoldsBypass (format)))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "sees clock " << seen.clock << ", bypass " << seen.bypass
                                             << "; expected clock " << expected.clock << ", bypass " << expected.bypass;
    }

    //==============================================================================
    // The end of the component state JUCE's VST3 wrapper writes: the plug-in's part, an int64 zero,
    // the private tree (a binary ValueTree), the tree's size as an int64, and this identifier.
    constexpr char privateIdentifier[] = "JUCEPrivateData";
    constexpr size_t identifierSize = sizeof (privateIdentifier) - 1;
    constexpr size_t sizeFieldBytes = sizeof (juce::uint64);

    /** Deep enough to overflow the stack of a reader that recurses once per level. */
    constexpr int hostileDepth = 300000;

    juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock bytes;
        bytes.fromBase64Encoding (findStateText (HostedFormat::vst3, hostState));
        return bytes;
    }

    bool endsWithPrivateSection (const juce::MemoryBlock& component)
    {
        const auto size = component.getSize();
        return size > identifierSize + 2 * sizeFieldBytes
            && std::memcmp (component.begin() + size - identifierSize, privateIdentifier, identifierSize) == 0;
    }

    /** The host state with the private section's size field set to size. */
    juce::MemoryBlock withPrivateSize (const juce::MemoryBlock& hostState, juce::uint64 size)
    {
        auto component = componentState (hostState);

        if (! endsWithPrivateSection (component))
            return {};

        const auto field = juce::ByteOrder::swapIfBigEndian (size);
        component.copyFrom (&field, (int) (component.getSize() - identifierSize - sizeFieldBytes), sizeof (field));
        return replaceStateText (HostedFormat::vst3, hostState, component.toBase64Encoding());
    }

    /** The host state with the private tree replaced by tree, its size field to match. */
    juce::MemoryBlock withPrivateTree (const juce::MemoryBlock& hostState, const juce::MemoryBlock& tree)
    {
        const auto component = componentState (hostState);

        if (! endsWithPrivateSection (component))
            return {};

        const auto* bytes = static_cast<const char*> (component.getData());
        const auto sizeField = component.getSize() - identifierSize - sizeFieldBytes;
        const auto treeSize = (size_t) juce::ByteOrder::littleEndianInt64 (bytes + sizeField);

        juce::MemoryOutputStream out;
        out.write (bytes, sizeField - treeSize);
        out << tree;
        out.writeInt64 ((juce::int64) tree.getSize());
        out.write (privateIdentifier, identifierSize);
        return replaceStateText (HostedFormat::vst3, hostState, out.getMemoryBlock().toBase64Encoding());
    }

    /** A private tree whose children nest hostileDepth deep (1.5 MB). */
    juce::MemoryBlock nestedChildren()
    {
        juce::MemoryOutputStream out;
        out.writeString (privateIdentifier);

        for (int level = 0; level < hostileDepth; ++level)
        {
            out.writeCompressedInt (0); // properties
            out.writeCompressedInt (1); // children
            out.writeString ("c");
        }

        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A private tree whose Bypass property holds arrays nested hostileDepth deep. */
    juce::MemoryBlock nestedArrays()
    {
        static constexpr char arrayMarker = 7, trueMarker = 2; // as var::writeToStream marks them

        juce::MemoryOutputStream out;
        out.writeString (privateIdentifier);
        out.writeCompressedInt (1);
        out.writeString ("Bypass");

        for (int level = 0; level < hostileDepth; ++level)
        {
            out.writeCompressedInt (3); // the value's byte count, which an array's reader passes over
            out.writeByte (arrayMarker);
            out.writeCompressedInt (1); // elements
        }

        out.writeCompressedInt (1);
        out.writeByte (trueMarker);
        out.writeCompressedInt (0); // children
        return out.getMemoryBlock();
    }

    //==============================================================================
    /** The plug-in's chunk as its getStateInformation writes it: "VC2!", the text's byte count
        (little-endian), the text and a zero byte. */
    juce::MemoryBlock chunkAround (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock withBadMagic (juce::MemoryBlock chunk)
    {
        chunk[0] = 'X';
        return chunk;
    }

    //==============================================================================
    /** The length, with its terminating zero, of the LV2 state string of the largest state the
        plug-in takes: the text MemoryBlock::toBase64Encoding makes of that many bytes. */
    size_t longestLv2StateString()
    {
        static const auto length = juce::MemoryBlock (KovaExpected::largestStateBytes, true)
                                       .toBase64Encoding().getNumBytesAsUTF8() + 1;
        return length;
    }

    /** The state string lengthened, with base64 digits, to numBytes with its terminating zero. The
        decoder reads only the digits its byte count needs: the state stays what it was. */
    std::string paddedTo (std::string stateString, size_t numBytes)
    {
        stateString.resize (numBytes - 1, 'A');
        return stateString;
    }

    /** The host state with the LV2 state string lengthened to one byte past the longest. */
    juce::MemoryBlock withLv2StringPastTheLongest (const juce::MemoryBlock& hostState)
    {
        const auto text = findStateText (HostedFormat::lv2, hostState);

        if (text.isEmpty())
            return {};

        const auto longer = paddedTo (text.toStdString(), longestLv2StateString() + 1);
        return replaceStateText (HostedFormat::lv2, hostState, juce::String (longer.data(), longer.size()));
    }

    /** The host state with the byte count that heads the LV2 state string replaced. */
    juce::MemoryBlock withLv2Count (const juce::MemoryBlock& hostState, const char* count)
    {
        const auto text = findStateText (HostedFormat::lv2, hostState);

        if (! text.containsChar ('.'))
            return {};

        return replaceStateText (HostedFormat::lv2, hostState, count + text.fromFirstOccurrenceOf (".", true, false));
    }

    //==============================================================================
    /** What a hostile state leaves of the plug-in's own state set before it: kept, or what the
        hostile state holds, where the wrapper refuses only its own part and the plug-in's part is
        bounded still. The wrapper's bypass is always kept. */
    enum class PluginState
    {
        kept,
        loaded
    };

    struct HostileCase
    {
        HostedFormat format;
        const char* label;
        juce::MemoryBlock (*makeHostile) (const juce::MemoryBlock& ordinaryHostState);
        PluginState pluginState;
    };

    void PrintTo (const HostileCase& hostileCase, std::ostream* stream) { *stream << hostileCase.label; }

    const HostileCase hostileCases[] {
        { HostedFormat::vst3, "Vst3PrivateSizePastTheStart",
          [] (const juce::MemoryBlock& state) { return withPrivateSize (state, 0x10000000); },
          PluginState::kept },
        { HostedFormat::vst3, "Vst3PrivateTreeNestingChildren",
          [] (const juce::MemoryBlock& state) { return withPrivateTree (state, nestedChildren()); },
          PluginState::loaded },
        { HostedFormat::vst3, "Vst3PrivateTreeNestingArrays",
          [] (const juce::MemoryBlock& state) { return withPrivateTree (state, nestedArrays()); },
          PluginState::loaded },
        { HostedFormat::lv2, "Lv2CountMinusOne",
          [] (const juce::MemoryBlock& state) { return withLv2Count (state, "-1"); },
          PluginState::kept },
        { HostedFormat::lv2, "Lv2CountOf4294967295",
          [] (const juce::MemoryBlock& state) { return withLv2Count (state, "4294967295"); },
          PluginState::kept },
        { HostedFormat::lv2, "Lv2CountBeyondItsDigits",
          [] (const juce::MemoryBlock& state) { return withLv2Count (state, "100000000"); },
          PluginState::kept },
        { HostedFormat::lv2, "Lv2StringPastTheLongestState", withLv2StringPastTheLongest, PluginState::kept },
    };
}

//==============================================================================
// The VST3 wrapper's bypass travels in its private section: either value of it loads, with the
// plug-in's own state.
TEST (HostedWrapperStateTest, Vst3StatesTravelWithTheirBypass)
{
    PluginLoader loader;
    juce::String error;
    const auto source = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (source, nullptr) << error;
    const auto instance = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto bypassed = hostStateWith (*source, changed);
    const auto playing = hostStateWith (*source, defaults);

    EXPECT_TRUE (sees (HostedFormat::vst3, restored (*instance, bypassed), changed));
    EXPECT_TRUE (sees (HostedFormat::vst3, restored (*instance, playing), defaults));
}

//==============================================================================
class HostileWrapperStateTest : public HostedPluginTest<HostileCase> {};

TEST_P (HostileWrapperStateTest, IsRefusedAndTheStateSetBeforeStays)
{
    const auto& hostileCase = GetParam();
    const auto format = hostileCase.format;
    const auto source = createInstance();
    const auto instance = createInstance();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (instance, nullptr);

    // Made from a state with the defaults, so that whatever of it loads shows.
    const auto hostile = hostileCase.makeHostile (hostStateWith (*source, defaults));
    ASSERT_FALSE (hostile.isEmpty());
    const auto before = hostStateWith (*source, changed);
    ASSERT_TRUE (sees (format, restored (*instance, before), changed));

    const auto clock = hostileCase.pluginState == PluginState::kept ? changed.clock : defaults.clock;
    EXPECT_TRUE (sees (format, restored (*instance, hostile), { clock, changed.bypass }));
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, HostileWrapperStateTest, ::testing::ValuesIn (hostileCases), caseLabel);

//==============================================================================
// The VST3 wrapper's bypass belongs to the state around it: when the plug-in refuses its own part,
// the bypass in the private section after it is not applied either.
namespace
{
    struct RefusedPartCase
    {
        HostedFormat format;
        const char* label;
        juce::MemoryBlock (*makeRefused) (const juce::MemoryBlock& ordinaryChunk);
    };

    void PrintTo (const RefusedPartCase& refusedCase, std::ostream* stream) { *stream << refusedCase.label; }

    const RefusedPartCase refusedPartCases[] {
        { HostedFormat::vst3, "ChunkWithBadMagic", [] (const juce::MemoryBlock& chunk) { return withBadMagic (chunk); } },
        { HostedFormat::vst3, "TextThatIsNotXml",
          [] (const juce::MemoryBlock&) { return chunkAround ("this is no state document"); } },
    };
}

class Vst3RefusedPluginPartTest : public HostedPluginTest<RefusedPartCase> {};

TEST_P (Vst3RefusedPluginPartTest, LeavesTheBypassAndTheStateAsTheyWere)
{
    const auto source = createInstance();
    const auto instance = createInstance();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (instance, nullptr);

    const SeenState playingChanged { changed.clock, 0.0f };
    const SeenState bypassedDefaults { defaults.clock, 1.0f };

    const auto bypassed = hostStateWith (*source, bypassedDefaults);
    const auto refused = GetParam().makeRefused (findPluginChunk (HostedFormat::vst3, bypassed));
    const auto hostile = replacePluginChunk (HostedFormat::vst3, bypassed, refused);
    ASSERT_FALSE (hostile.isEmpty());
    const auto before = hostStateWith (*source, playingChanged);
    ASSERT_TRUE (sees (HostedFormat::vst3, restored (*instance, before), playingChanged));

    EXPECT_TRUE (sees (HostedFormat::vst3, restored (*instance, hostile), playingChanged));
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, Vst3RefusedPluginPartTest, ::testing::ValuesIn (refusedPartCases), caseLabel);

//==============================================================================
// The answer of the LV2 plug-in's state restore, which JUCE's LV2 hosting does not pass on: success
// for a state the plug-in took, failure for one it refused or one longer than the longest state
// string it can take, which it refuses before decoding it.
namespace
{
    struct Lv2RestoreCase
    {
        const char* label;
        std::string (*makeString) (const std::string& savedString);
        LV2_State_Status expected;
    };

    void PrintTo (const Lv2RestoreCase& restoreCase, std::ostream* stream) { *stream << restoreCase.label; }

    std::string withRefusedChunk (const std::string& savedString)
    {
        juce::MemoryBlock chunk;
        chunk.fromBase64Encoding (savedString);
        return withBadMagic (chunk).toBase64Encoding().toStdString();
    }

    const Lv2RestoreCase lv2RestoreCases[] {
        { "StateItWrote", [] (const std::string& saved) { return saved; }, LV2_STATE_SUCCESS },
        { "StateItWroteAsLongAsTheLongest",
          [] (const std::string& saved) { return paddedTo (saved, longestLv2StateString()); }, LV2_STATE_SUCCESS },
        { "StateItWroteOneBytePastTheLongest",
          [] (const std::string& saved) { return paddedTo (saved, longestLv2StateString() + 1); }, LV2_STATE_ERR_UNKNOWN },
        { "RefusedChunkAsLongAsTheLongest",
          [] (const std::string& saved) { return paddedTo (withRefusedChunk (saved), longestLv2StateString()); },
          LV2_STATE_ERR_UNKNOWN },
    };
}

class Lv2RestoreAnswerTest : public ::testing::TestWithParam<Lv2RestoreCase> {};

TEST_P (Lv2RestoreAnswerTest, SaysWhetherThePluginTookTheState)
{
    Lv2Host plugin;
    ASSERT_TRUE (plugin.getError().isEmpty()) << plugin.getError();
    const auto saved = plugin.save();
    ASSERT_FALSE (saved.empty());

    EXPECT_EQ (plugin.restore (GetParam().makeString (saved)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, Lv2RestoreAnswerTest, ::testing::ValuesIn (lv2RestoreCases), caseLabel);

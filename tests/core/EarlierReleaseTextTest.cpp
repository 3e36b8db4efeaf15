// Documents written by release 1.0.24 whose free texts hold characters XML cannot carry. That
// release wrote each such character as a character reference ("&#1;", "&#65534;", "&#55296;"),
// which no XML reader takes for a character. Each must still read whole, with each of those
// characters read as one U+FFFD, and everything else as it was saved.
//
// Made once with that release (commit 94ba33e) by a throwaway program calling its own writers.
// Where a '~' stands in the texts below, it put U+0001 (1), U+0008 (8), U+000B (B), U+000C (C),
// U+001F (1F), U+FFFE (FE), U+FFFF (FF) or a lone U+D800 (D8), one character each:
// - state-1.0.24-non-xml-characters.chunk: getStateInformation of a processor with seq_clock 6,
//   seq_midich 5, fx_oct -1, fx_scale_root 2, fx_scale_rootshft 1, record_leng 32, snapshot 3
//   selected (snapshot_snap 2) with seq_gate 0.25, the rack view at 0.25, and the texts
//   presetName "Lead~Pad~" (1, 1F), midifx_order "MIDIFX:40~ 20~ 10" (8, FE), midifx_scalelabel
//   "Dor~ian~" (B, FF), scale_map "SCALE:0 0 2~ 2 4 5 5 7 7 9 9 11~" (C, D8), a further property of
//   the scale tree "from~a~friend" (1F, D8) and of the envelope's point tree "swell~~" (8, FE),
//   both named "comment", which the plug-in never writes and a restore drops, and the break flags
//   "1~" (FF) and "0~~" (C, 1) of its two points. The characters sit after a number or in a word,
//   so that the order, the map and the flags mean what they meant.
// - preset-1.0.24-non-xml-characters.zip: that state saved as the editor saved a preset into
//   "Bass~Line~.zip" (B, D8): PresetArchive::write with the archive's name as presetName and the
//   entry "Bass~Line~.kovapreset".
// - settings-1.0.24-non-xml-characters.ini: PluginSettingState's file after it read a file holding
//   two keys it does not use and saved its folders and window values: presetLocation ".../Live~Set"
//   (1), midifx1 ".../Octave~Old" (8), midifx4 ".../Scale/Modes~" (B), midifx10 ".../Ra~ck" (C),
//   steplfo ".../~Pulses" (1F), mpe ".../Swells~" (FE), theme "Night~Blue" (FF) and lastImport
//   "/home/kova/Imports/Set~A" (D8); window 1368 x 780 at 1.5, no resize corner, map notes 62, 24, 48.
// The effect and step-LFO presets of that release are checked with their readers in the GUI tests.

#include <gtest/gtest.h>

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/PluginSettingState.h"
#include "core/PresetArchive.h"
#include "harness/HostHarness.h"
#include "midifx/KovaMidiFX_MainEngine.h"
#include "midifx/MidiFxScaleData.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    const juce::File fixtures { KOVA_TEST_FIXTURES };

    /** text with each '~' read as U+FFFD: what a character XML cannot carry reads as. */
    juce::String replaced (const char* text)
    {
        return juce::String (text).replace ("~", juce::String::charToString ((juce::juce_wchar) 0xfffd));
    }

    /** The references that release wrote for the eight characters. */
    const juce::StringArray writtenReferences { "&#1;", "&#8;", "&#11;", "&#12;", "&#31;", "&#65534;", "&#65535;", "&#55296;" };

    /** The XML text of a state chunk (the header "VC2!" and its length, then the text). */
    juce::String chunkText (const juce::MemoryBlock& chunk)
    {
        if (chunk.getSize() <= 8)
            return {};

        const auto* bytes = static_cast<const char*> (chunk.getData());
        const auto length = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 8);
        return juce::String::fromUTF8 (std::string (bytes + 8, length).c_str());
    }

    juce::MemoryBlock loadFixture (const char* name)
    {
        juce::MemoryBlock data;
        fixtures.getChildFile (name).loadFileAsData (data);
        return data;
    }

    //==============================================================================
    /** Where a free text of the state lives once it is restored. */
    struct StateText
    {
        const char* label;
        std::function<juce::String (Processor&)> read;
        const char* expected;
    };

    juce::ValueTree envelopePoints (Processor& processor)
    {
        auto& envelope = processor.mpeEnvParams[0];
        const juce::ScopedLock sl (envelope.lock);
        return envelope.pointsTree.createCopy();
    }

    /** Every free text the state holds but its preset name, each with one or two characters. */
    const std::vector<StateText> stateTexts {
        { "rack order", [] (Processor& p) { return p.getMidiFxTree()["midifx_order"].toString(); }, "MIDIFX:40~ 20~ 10" },
        { "rack order value", [] (Processor& p) { return p.getRackOrderValue().toString(); }, "MIDIFX:40~ 20~ 10" },
        { "scale label", [] (Processor& p) { return p.getMidiFxTree()["midifx_scalelabel"].toString(); }, "Dor~ian~" },
        { "scale map", [] (Processor& p) { return p.getScaleTree()["scale_map"].toString(); }, "SCALE:0 0 2~ 2 4 5 5 7 7 9 9 11~" },
        { "scale map in use", [] (Processor& p) { return p.scaleData.getScaleText(); }, "SCALE:0 0 2~ 2 4 5 5 7 7 9 9 11~" },
        // The plug-in never writes these two: a restore drops them with every name it does not write.
        { "scale tree's other text", [] (Processor& p) { return p.getScaleTree()["comment"].toString(); }, "" },
        { "point tree's own text", [] (Processor& p) { return envelopePoints (p)["comment"].toString(); }, "" },
        { "first break flag", [] (Processor& p) { return envelopePoints (p).getChild (0)["breakflag"].toString(); }, "1~" },
        { "second break flag", [] (Processor& p) { return envelopePoints (p).getChild (1)["breakflag"].toString(); }, "0~~" },
    };

    /** What the fixture moved from the defaults, in the parameters' own units. */
    const std::map<juce::String, float> savedValues {
        { "seq_clock", 6.0f }, { "seq_midich", 5.0f }, { "fx_oct", -1.0f }, { "fx_scale_root", 2.0f },
        { "fx_scale_rootshft", 1.0f }, { "record_leng", 32.0f }, { "snapshot_snap", 2.0f }, { "seq_gate", 0.25f },
    };

    ::testing::AssertionResult holdsTheSavedState (Processor& processor, const juce::String& presetName)
    {
        auto result = ::testing::AssertionSuccess();
        auto ok = true;
        const auto fail = [&] () -> ::testing::AssertionResult&
        {
            if (ok)
                result = ::testing::AssertionFailure();

            ok = false;
            return result;
        };

        if (processor.getPresetName() != presetName)
            fail() << " presetName is \"" << processor.getPresetName() << "\";";

        for (const auto& text : stateTexts)
            if (const auto actual = text.read (processor); actual != replaced (text.expected))
                fail() << " " << text.label << " is \"" << actual << "\";";

        const auto& table = processor.getParameterTable();

        for (const auto& [id, value] : savedValues)
            if (const auto actual = processor.getParameterByIndex (table.indexOf (id)); actual != value)
                fail() << " " << id << " is " << actual << ", not " << value << ";";

        if (processor.getCurrentSnapshot() != 2)
            fail() << " snapshot " << processor.getCurrentSnapshot() << " is selected;";

        if ((double) processor.getMidiFxTree()["viewposfactorx"] != 0.25)
            fail() << " the rack view is at " << processor.getMidiFxTree()["viewposfactorx"].toString() << ";";

        return result;
    }

    //==============================================================================
    struct SavedDocument
    {
        const char* name;
        /** Reads the fixture into a fresh processor the way a user's file reaches it. */
        std::function<void (Processor&)> load;
        const char* presetName;
    };

    void restoreChunk (Processor& processor)
    {
        const auto chunk = loadFixture ("state-1.0.24-non-xml-characters.chunk");
        ASSERT_GT (chunk.getSize(), 8u);
        ASSERT_NE (KovaStateChunk::unwrap (chunk.getData(), (int) chunk.getSize()), nullptr) << "the state is refused";
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    /** As the editor loads a preset file. */
    void loadPreset (Processor& processor)
    {
        const auto state = PresetArchive::read (fixtures.getChildFile ("preset-1.0.24-non-xml-characters.zip"));
        ASSERT_NE (state, nullptr) << "the preset is refused";
        EXPECT_TRUE (processor.restoreStateFromXml (state.get()));
    }

    struct EarlierReleaseState : public ::testing::TestWithParam<SavedDocument>
    {
        HostHarness host { 48000.0, 256 };
        Processor& processor = host.getProcessorAs<Processor>();
    };
}

TEST (EarlierReleaseFixtures, HoldTheReferencesThatReleaseWrote)
{
    juce::String texts = chunkText (loadFixture ("state-1.0.24-non-xml-characters.chunk"));
    texts << fixtures.getChildFile ("settings-1.0.24-non-xml-characters.ini").loadFileAsString();

    for (const auto& reference : writtenReferences)
        EXPECT_TRUE (texts.contains (reference)) << reference;
}

TEST_P (EarlierReleaseState, ReadsWithOnlyThoseCharactersReplaced)
{
    GetParam().load (processor);
    EXPECT_TRUE (holdsTheSavedState (processor, replaced (GetParam().presetName)));
}

TEST_P (EarlierReleaseState, TheRackAndTheScaleReadTheirTextsAsBefore)
{
    GetParam().load (processor);

    using Order = KovaMidiFX_MainEngine::Order;
    EXPECT_TRUE (Order::parse (processor.getRackOrderValue().toString()) == Order::parse ("MIDIFX:40 20 10"));
    EXPECT_EQ (processor.scaleData.getMap(), MidiFxScaleData::parseScaleText ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11"));

    const auto points = envelopePoints (processor);
    ASSERT_EQ (points.getNumChildren(), 2);
    EXPECT_DOUBLE_EQ ((double) points.getChild (0)["xfactor"], 0.5);
    EXPECT_DOUBLE_EQ ((double) points.getChild (0)["yfactor"], 0.75);
    EXPECT_DOUBLE_EQ ((double) points.getChild (1)["xfactor"], 0.25);
    EXPECT_DOUBLE_EQ ((double) points.getChild (1)["yfactor"], 0.125);

    // The envelope editor takes a break flag by its leading number.
    EXPECT_NE (points.getChild (0)["breakflag"].toString().getIntValue(), 0);
    EXPECT_EQ (points.getChild (1)["breakflag"].toString().getIntValue(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    EarlierReleaseText, EarlierReleaseState,
    ::testing::Values (SavedDocument { "StateChunk", restoreChunk, "Lead~Pad~" },
                       SavedDocument { "PresetArchive", loadPreset, "Bass~Line~" }),
    caseName);

// Saved again by this release, the state holds U+FFFD where the characters were, and reads back
// to the same state.
TEST (EarlierReleaseText, ASavedStateHoldsTheReplacementAndReadsBackTheSame)
{
    HostHarness first { 48000.0, 256 };
    restoreChunk (first.getProcessorAs<Processor>());
    const auto saved = first.saveState();
    const auto text = chunkText (saved);

    for (const auto& reference : writtenReferences)
        EXPECT_FALSE (text.contains (reference)) << reference;

    EXPECT_TRUE (text.contains ("&#65533;"));

    HostHarness second { 48000.0, 256 };
    auto& processor = second.getProcessorAs<Processor>();
    second.restoreState (saved);
    EXPECT_TRUE (holdsTheSavedState (processor, replaced ("Lead~Pad~")));
    EXPECT_EQ (second.saveState(), saved);
}

//==============================================================================
namespace
{
    /** The settings file of that release in the settings folder of a scratch XDG_CONFIG_HOME, for
        as long as it lives. */
    struct EarlierReleaseSettings : public ::testing::Test
    {
        void SetUp() override
        {
            if (const auto* old = std::getenv ("XDG_CONFIG_HOME"))
                oldConfigHome = old;

            setenv ("XDG_CONFIG_HOME", scratch.getFolder().getFullPathName().toRawUTF8(), 1);
            const auto file = PluginSettingState::getSettingsFile();
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (fixtures.getChildFile ("settings-1.0.24-non-xml-characters.ini").copyFileTo (file));
        }

        void TearDown() override
        {
            setenv ("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
        }

        /** The value the settings file now holds for key. */
        static juce::String storedValue (const juce::String& key)
        {
            if (const auto xml = juce::parseXMLIfTagMatches (PluginSettingState::getSettingsFile(), "PROPERTIES"))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    if (e->getStringAttribute ("name") == key)
                        return e->getStringAttribute ("val");

            return {};
        }

        ScratchFolder scratch;
        std::string oldConfigHome;
    };

    const juce::String documents ("/home/kova/Documents/KOVA-Plugins/");
}

TEST_F (EarlierReleaseSettings, ReadsWithOnlyThoseCharactersReplaced)
{
    PluginSettingState settings;
    settings.loadSettings();

    EXPECT_EQ (settings.presetLocation.toString(), documents + replaced ("KOVA-Strata2_free/Live~Set"));
    EXPECT_EQ (settings.midiFxPresetFolders[0], documents + replaced ("KOVA-MidiFX/Octave~Old"));
    EXPECT_EQ (settings.midiFxPresetFolders[1], documents + "KOVA-MidiFX/Transpose");
    EXPECT_EQ (settings.midiFxPresetFolders[3], documents + replaced ("KOVA-MidiFX/Scale/Modes~"));
    EXPECT_EQ (settings.midiFxPresetFolders[8], documents + "KOVA-MidiFX/Midi CC");
    EXPECT_EQ (settings.midiFxPresetFolders[9], documents + replaced ("KOVA-MidiFX/Ra~ck"));
    EXPECT_EQ (settings.stepLfoPresetFolder, documents + replaced ("KOVA-StepLFO3/~Pulses"));
    EXPECT_EQ (settings.mpeEnvPresetFolder, documents + replaced ("KOVA-MPENV2/Swells~"));

    EXPECT_EQ (settings.getWindowSize(), std::make_pair (1368, 780));
    EXPECT_FLOAT_EQ (settings.windowScaleFactor, 1.5f);
    EXPECT_FALSE (settings.resizeCorner);
    EXPECT_EQ ((int) settings.midiMapStateTree["midimap_tp"], 62);
    EXPECT_EQ ((int) settings.midiMapStateTree["midimap_snap"], 24);
    EXPECT_EQ ((int) settings.midiMapStateTree["midimap_trig"], 48);
}

// The values of keys the plug-in does not use are kept for whoever wrote them: the next save
// writes them back, replaced, and takes no copy of a file it could not read.
TEST_F (EarlierReleaseSettings, KeysItDoesNotUseAreSavedBackReplaced)
{
    PluginSettingState settings;
    settings.loadSettings();
    settings.setWindowScaleFactor (2.0f);

    EXPECT_FALSE (PluginSettingState::getSettingsBackupFile().exists()) << "the file was taken as unreadable";
    EXPECT_EQ (storedValue ("theme"), replaced ("Night~Blue"));
    EXPECT_EQ (storedValue ("lastImport"), replaced ("/home/kova/Imports/Set~A"));
    EXPECT_EQ (storedValue ("presetLocation_steplfo"), documents + replaced ("KOVA-StepLFO3/~Pulses"));
}

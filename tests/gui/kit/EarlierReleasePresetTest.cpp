// Effect and step-LFO presets written by release 1.0.24 whose texts hold characters XML cannot
// carry. That release wrote each such character as a character reference ("&#1;", "&#65534;",
// "&#55296;"), which no XML reader takes for a character. Each preset must still read whole, with
// each of those characters read as one U+FFFD, and everything else as it was saved.
//
// Made once with that release (commit 94ba33e) by a throwaway program calling its own writers,
// with U+0001, U+0008, U+000B, U+000C, U+001F, U+FFFE, U+FFFF and a lone U+D800 put where a '~'
// stands in the expected texts below:
// - scale-1.0.24-non-xml-characters.midifxscale: the scale unit's preset as its panel wrote it into
//   "Hira~joshi~~~~.midifxscale" (the name, U+0001, U+000C, U+FFFF, U+D800, U+000B, is the file's)
//   with the map "SCALE:0 1~ 1 3 3~ 5 6 7 8 8 10~ 10" (U+001F, U+0008, U+FFFE), root 2, root shift on.
// - steplfo-1.0.24-non-xml-characters.kovastplfo3: the step LFO's preset saved as
//   "Gate~~~~~~~~Pulse.kovastplfo3" (all eight, in the order above) through its save-as command.
// The state, preset archive and settings file of that release are checked in the core tests.

#include <gtest/gtest.h>

#include "gui/kit/MidiFxPresetIO.h"
#include "gui/midifx/KovaMidiFX_Scaler.h"
#include "gui/modulation/KovaStepLfo_PresetMenuHandler.h"
#include "midifx/MidiFxScaleData.h"
#include "support/CaseName.h"

#include <vector>

namespace
{
    const juce::File fixtures { KOVA_TEST_FIXTURES };
    constexpr const char* scalePreset = "scale-1.0.24-non-xml-characters.midifxscale";
    constexpr const char* stepLfoPreset = "steplfo-1.0.24-non-xml-characters.kovastplfo3";

    /** text with each '~' read as U+FFFD: what a character XML cannot carry reads as. */
    juce::String replaced (const char* text)
    {
        return juce::String (text).replace ("~", juce::String::charToString ((juce::juce_wchar) 0xfffd));
    }

    struct Attribute
    {
        const char* name;
        const char* expected;
    };

    /** A step LFO's preset handler on its own, as its panel holds one. */
    struct StepLfoHandler : public KovaStepLfo_PresetMenuHandler
    {
        using KovaStepLfo_PresetMenuHandler::presetNames;

        juce::Component owner;
        juce::Component& getPresetOwner() override { return owner; }
    };

    /** The names each kind's reader keeps: those its writer writes now. */
    KovaXmlNames scaleUnitNames()
    {
        juce::ValueTree scaleTree ("scale");
        MidiFxScaleData data { juce::ValueTree() };
        data.initialise();
        KovaMidiFX_Scaler scaler (scaleTree, data);
        return scaler.unitPresetNames();
    }

    KovaXmlNames stepLfoNames()
    {
        StepLfoHandler handler;
        return handler.presetNames();
    }

    struct PresetFile
    {
        const char* name;
        const char* file;
        KovaXmlNames (*names)();
        const char* tag;
        std::vector<Attribute> attributes;
        int children;
    };

    struct EarlierReleasePreset : public ::testing::TestWithParam<PresetFile> {};
}

TEST_P (EarlierReleasePreset, HoldsTheReferencesThatReleaseWrote)
{
    const auto text = fixtures.getChildFile (GetParam().file).loadFileAsString();

    for (const auto* reference : { "&#1;", "&#8;", "&#11;", "&#12;", "&#31;", "&#65534;", "&#65535;", "&#55296;" })
        EXPECT_TRUE (text.contains (reference)) << reference;
}

TEST_P (EarlierReleasePreset, ReadsWithOnlyThoseCharactersReplaced)
{
    const auto xml = MidiFxPresetIO::readPresetXml (fixtures.getChildFile (GetParam().file), GetParam().names());
    ASSERT_NE (xml, nullptr) << "the preset is refused";
    EXPECT_EQ (xml->getTagName(), GetParam().tag);
    EXPECT_EQ (xml->getNumChildElements(), GetParam().children);

    for (const auto& attribute : GetParam().attributes)
        EXPECT_EQ (xml->getStringAttribute (attribute.name), replaced (attribute.expected)) << attribute.name;
}

INSTANTIATE_TEST_SUITE_P (
    EarlierReleaseText, EarlierReleasePreset,
    ::testing::Values (PresetFile { "ScaleUnit", scalePreset, scaleUnitNames, "MidiFX_Scale",
                                    { { "presetname", "Hira~joshi~~~~" },
                                      { "fx_scale_table", "SCALE:0 1~ 1 3 3~ 5 6 7 8 8 10~ 10" },
                                      { "fx_scale_root", "2.0" },
                                      { "fx_scale_rootshft", "1" } },
                                    0 },
                       PresetFile { "StepLfo", stepLfoPreset, stepLfoNames, "steplfo3", { { "presetname", "Gate~~~~~~~~Pulse" } }, 5 }),
    caseName);

// Loaded into the scale unit, the map keeps its text, replaced, and plays the scale it played.
TEST (EarlierReleaseScalePreset, TheUnitTakesItsMap)
{
    juce::ValueTree scaleTree ("scale");
    MidiFxScaleData data { juce::ValueTree() };
    data.initialise();
    KovaMidiFX_Scaler scaler (scaleTree, data);

    const auto xml = MidiFxPresetIO::readPresetXml (fixtures.getChildFile (scalePreset), scaler.unitPresetNames());
    ASSERT_NE (xml, nullptr) << "the preset is refused";
    scaler.readUnitState (juce::ValueTree::fromXml (*xml));

    const auto played = MidiFxScaleData::parseScaleText ("SCALE:0 1 1 3 3 5 6 7 8 8 10 10");
    EXPECT_EQ (scaleTree["scale_map"].toString(), replaced ("SCALE:0 1~ 1 3 3~ 5 6 7 8 8 10~ 10"));
    EXPECT_EQ (data.getMap(), played);
    EXPECT_EQ (scaler.getMapEditor().getScaleMap(), played);
}

// Loaded from the step LFO's preset list, the preset takes the name it was saved with, replaced.
TEST (EarlierReleaseStepLfoPreset, TheHandlerTakesItsName)
{
    StepLfoHandler handler;
    handler.presetFileList.add (fixtures.getChildFile (stepLfoPreset).getFullPathName());

    ASSERT_TRUE (handler.loadPresetFile (0)) << "the preset is refused";
    EXPECT_EQ (handler.presetName.toString(), replaced ("Gate~~~~~~~~Pulse"));
}

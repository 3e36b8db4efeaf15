/*
 * Checks the shared colour tables, the name list and the panel base against literal expected
 * values. Tests reach a table through a SpinLockedShared holder, read it by word number and
 * compare with the listed colours; what a holder returns stays valid while at least one holder
 * lives. Later tests follow that sharing from one holder to the next, then build a panel and check
 * its default colours and how it prepares a knob.
 */
#include <gtest/gtest.h>

#include "engine/KnobEasingTables.h"
#include "gui/kit/KitTypefaces.h"
#include "gui/kit/resources/AccentColourTable.h"
#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"
#include "gui/kit/KovaStrata2_GuiBase.h"

namespace
{
    // Colours are compared as hex text so that a failure prints readable digits. The text is lower
    // case without leading zeros, so 0xff414b64 becomes "ff414b64" and the transparent word gives
    // "0".
    std::string hex (juce::Colour c) { return c.toString().toStdString(); }

    // Every word of the palette as listed in the design table, derived words included.
    const std::pair<int, juce::uint32> paletteWords[] = {
        { 0, 0xff202020 },  { 1, 0xff616263 },  { 4, 0xff616263 },  { 5, 0xff1e2123 },  { 8, 0xff1e2123 },
        { 9, 0xffdcdcdc },  { 10, 0xff30353c }, { 11, 0xffdcdcdc }, { 12, 0xffdcdcdc }, { 13, 0xffb4b4b4 },
        { 14, 0xff4f5359 }, { 15, 0xffb4b4b4 }, { 17, 0xff929292 }, { 18, 0xff52565c }, { 19, 0xff929292 },
        { 20, 0xff929292 }, { 21, 0xff4b4b4b }, { 22, 0xff999b9f }, { 23, 0xff1e2123 }, { 24, 0xff1e2123 },
        { 25, 0xff979797 }, { 26, 0xff696c71 }, { 27, 0xffb0b0b0 }, { 28, 0xffb0b0b0 }, { 29, 0xff929292 },
        { 30, 0xff1a1d21 }, { 33, 0xffdcdcdc }, { 34, 0xff30353c }, { 37, 0xffdcdcdc }, { 38, 0xff23272c },
        { 41, 0xff929292 }, { 42, 0xff5f6369 }, { 45, 0xffc8c8c8 }, { 46, 0xff282c32 }, { 48, 0xffc8c8c8 },
        { 49, 0xff4b4b4b }, { 50, 0xff85888c }, { 51, 0xff1e2123 }, { 53, 0xff737373 }, { 54, 0xff75787d },
        { 55, 0xff7a7a7a }, { 57, 0xff7a7a7a }, { 58, 0xff65696e }, { 61, 0xffdcdcdc }, { 62, 0xff8c8e92 },
        { 66, 0xff8c8e92 }, { 69, 0xffe1e1e1 }, { 70, 0xff52565c }, { 72, 0xffe1e1e1 }, { 73, 0xfffed770 },
        { 74, 0xfff29f8f }, { 75, 0xfffb7552 }, { 76, 0xff47908e }, { 88, 0xff47908e }, { 89, 0xff1e2123 },
        { 90, 0xffbfc0c0 }, { 93, 0xffbfc0c0 }, { 94, 0xff0073a8 }, { 96, 0xffb5a42e }, { 98, 0xff0073a8 },
        { 100, 0xffbbac41 }, { 101, 0xffb20c87 }, { 105, 0xffaf0082 }, { 106, 0xffe74236 }, { 109, 0xffe74236 },
        { 110, 0xff585a5c }, { 111, 0xff46494a }, { 112, 0xff383a3b }, { 113, 0xff5b5e5f }, { 114, 0xff232425 },
        { 115, 0xffa2a4a4 }, { 116, 0xff383b3c }, { 117, 0xff1f2121 }, { 118, 0xff858585 }, { 119, 0xff636567 },
        { 120, 0xff414b64 }, { 121, 0xffccced4 },
    };

    const std::pair<int, juce::uint32> accentWords[] = {
        { 0, 0xff32373e },  { 1, 0xff51555b },  { 2, 0xff54585e },  { 3, 0xff6a6e73 },  { 4, 0xff1b1e22 },
        { 5, 0xff32373e },  { 6, 0xff25282d },  { 7, 0xff61656a },  { 8, 0xff292d33 },  { 9, 0xff86898d },
        { 10, 0x00000000 }, { 11, 0xff0073a8 }, { 13, 0xff72640c }, { 17, 0xff7e7222 }, { 22, 0xffe4007f },
    };
}

// Brightening works on the finished source colour, so a change to word 50 needs a new row for word
// 22 as well. The red byte shows the sum: 0x85 is 133, and 255 - (255 - 133) / 1.2 gives 153.3,
// cut to 153 or 0x99.
TEST (ThemePalette, HoldsTheDesignWordsWithDerivedWordsFromTheirSourcesFinalValues)
{
    const SpinLockedShared<ThemePalette> palette;

    for (const auto& [word, expected] : paletteWords)
        EXPECT_EQ (hex ((*palette)[word]), hex (juce::Colour (expected))) << "word " << word;

    // Word 22 follows word 50, not the word just before it.
    EXPECT_EQ ((*palette)[22], (*palette)[50].brighter (0.2f));
}

TEST (ThemePalette, SchemesTwoAndThreeReadTheSameValueInEverySchemeGroup)
{
    const SpinLockedShared<ThemePalette> palette;

    // Groups are four words long and start at 1, 5, 9 and so on up to 69. The last pass compares
    // words 71 and 72, which also ties word 71 to the value listed for 72, as paletteWords has no
    // row for 71.
    for (int base = 1; base <= 69; base += 4)
        EXPECT_EQ ((*palette)[base + 2], (*palette)[base + 3]) << "group " << base;
}

TEST (AccentColourTable, HoldsTheDesignWordsAndATransparentWordTen)
{
    const SpinLockedShared<AccentColourTable> accents;

    for (const auto& [word, expected] : accentWords)
        EXPECT_EQ (hex ((*accents)[word]), hex (juce::Colour (expected))) << "word " << word;
}

TEST (BipolarKnobNames, HoldsExactlyTheSixNamesCaseSensitively)
{
    const SpinLockedShared<BipolarKnobNames> names;
    // StringArray equality compares length, order and case, so reordering the names fails here
    // just as adding one does.
    EXPECT_EQ (names->getNames(), juce::StringArray ({ "Oct", "TP", "Shift", "Shuffle", "P-Shift", "Clk Mul" }));
    EXPECT_FALSE (names->contains ("oct"));
    EXPECT_FALSE (names->contains ("ClkMul"));
}

TEST (SharedResources, HoldersShareOneInstanceAndALaterHolderGetsAFreshEqualOne)
{
    auto first = std::make_unique<SpinLockedShared<ThemePalette>>();
    auto second = std::make_unique<SpinLockedShared<ThemePalette>>();
    const auto* shared = &first->get();
    EXPECT_EQ (shared, &second->get());

    first.reset();
    EXPECT_EQ (hex ((*(*second))[120]), "ff414b64"); // still valid after the other holder went
    second.reset();

    // Both earlier holders are gone, so this one has to obtain the table anew. Its contents are
    // compared rather than its address, because an allocator may hand out the same address again.
    const SpinLockedShared<ThemePalette> later;
    EXPECT_EQ (hex (later.get()[22]), "ff999b9f");
}

TEST (SharedResources, APanelHoldsThePaletteAccentsAndNamesWithTheDefaultColourState)
{
    KovaStrata2_GuiBase panel;
    EXPECT_EQ (panel.getBaseColour().getARGB(), 0xffffffffu);
    EXPECT_EQ (panel.getBackgroundColour().getARGB(), 0xff202020u);
    EXPECT_EQ (panel.getAccentColour().getARGB(), 0xff0068b7u);
    EXPECT_EQ (panel.schemeIndex, 0);
    EXPECT_EQ (panel.unitIndex, 0);

    panel.setBaseColour (juce::Colours::red);
    EXPECT_EQ (panel.getBaseColour(), juce::Colours::red);
}

TEST (SharedResources, PanelSetupKnobPreparesARotaryWithoutTextBox)
{
    KovaStrata2_GuiBase panel;
    juce::Slider knob;
    juce::LookAndFeel_V4 look;
    panel.setupKnob (knob, look, "Gate", "Gate time");

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_EQ (knob.getName(), "Gate");
    EXPECT_EQ (knob.getTooltip(), "Gate time");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    // JUCE measures rotary angles clockwise from the top, so the travel runs from 216 to 504
    // degrees: a sweep of 288 degrees with a gap of 72 centred at the bottom.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 1.2f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 2.8f * juce::MathConstants<float>::pi);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffddddddu);
    // The look is declared after the knob and so is destroyed first. Detaching it here keeps the
    // knob from pointing at a dead look.
    knob.setLookAndFeel (nullptr);
}

TEST (KitColours, AlphaBytesAreTruncatedNotRounded)
{
    const std::pair<float, int> cases[] = { { 0.7f, 179 }, { 0.25f, 63 }, { 0.35f, 89 }, { 0.6f, 153 }, { 0.8f, 204 }, { 1.0f, 255 }, { 0.0f, 0 } };

    for (const auto& [alpha, byte] : cases)
        EXPECT_EQ ((int) kit::withAlpha (juce::Colours::white, alpha).getAlpha(), byte) << alpha;
}

#include "../kit/KitFixture.h"

#include "gui/editor/BottomModSelPanel.h"
#include "gui/editor/ModeButton2.h"

using Bounds = juce::Rectangle<int>;

TEST_F (KitFixture, ModeButtonsShowHexaLitAndTakeNoClicks)
{
    ModeButton2 strip;
    strip.setSize (164, 62);
    strip.setVisible (true);

    // c = 52, x0 = 3, d = 29, y0 = 1: three columns, two rows, "HEXA" in the middle below.
    const int edges[] = { 10, 11, 9, 6, 7, 5 };

    for (int i = 0; i < ModeButton2::numButtons; ++i)
    {
        auto& b = strip.getButton (i);
        EXPECT_EQ (b.getBounds(), Bounds (3 + 53 * (i % 3), 1 + 30 * (i / 3), 52, 29)) << i;
        EXPECT_EQ (b.getButtonText(), i == 4 ? "HEXA" : "----") << i;
        EXPECT_EQ (b.getToggleState(), i == 4) << i;
        EXPECT_EQ (b.getConnectedEdgeFlags(), edges[i]) << i;
        EXPECT_EQ (b.getTooltip(), "Changes the sequencer mode");
        EXPECT_EQ (b.getRadioGroupId(), 1000);
    }

    // A click anywhere lands on the strip itself, which ignores it.
    for (int i = 0; i < ModeButton2::numButtons; ++i)
        EXPECT_EQ (strip.getComponentAt (strip.getButton (i).getBounds().getCentre()), &strip) << i;
}

TEST_F (KitFixture, SelectorPlacesFourIconButtonsInAGrid)
{
    BottomModSelPanel selector;
    selector.setSize (55, 54);

    // a = 53, bw = 23, gx = 3, x0 = 3; b = 52, bh = 23, gy = 3, y0 = 2.
    const char* const tips[] = { "Modulation control panel", "Snapshot panel", "Midi trigger panel", "Midi map panel" };

    for (int i = 0; i < BottomModSelPanel::numButtons; ++i)
    {
        auto& b = selector.getButton (i);
        EXPECT_EQ (b.getBounds(), Bounds (3 + 26 * (i % 2), 2 + 26 * (i / 2), 23, 23)) << i;
        EXPECT_EQ ((int) b.getProperties()["iconindex"], i);
        EXPECT_EQ (b.getTooltip(), tips[i]);
    }

    // Outside a sequencer-mode panel a click only lights the button.
    selector.getButton (2).triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (selector.getButton (2).getToggleState());

    selector.setSize (1, 1);
    EXPECT_GE (selector.getButton (3).getX(), 0);
}

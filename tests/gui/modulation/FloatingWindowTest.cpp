/*
 * Drives the floating window of the modulation units through the real editor: opening and closing
 * it, changing the unit's type and picking a unit. The type parameter and the front tab are two
 * views of one value, so the tests change either side and wait for the other. Each change also
 * decides which type editor is visible and whether the LFO editor's timers run. Clicks and
 * parameter changes take effect through the message loop, which is why most checks wait.
 */
#include "ModPanelFixture.h"

namespace
{
    using Bounds = juce::Rectangle<int>;
}

TEST_F (ModPanelFixture, TheWindowButtonOpensUnitOneAndASecondClickClosesIt)
{
    openUnitWindow();
    auto& window = seqMode().getFloatingWindow();
    ASSERT_EQ (window.getParentComponent(), editor);
    EXPECT_EQ (window.getName(), "MOD1");
    EXPECT_EQ (window.getBounds(), Bounds (309, 70, 522, 276));
    // Inside the window's border of 1 pixel and its title the content starts 27 below the top: 70
    // + 27 = 97. The unit editor lies another 2 pixels in on each side.
    EXPECT_EQ (inEditor (floating()), Bounds (310, 97, 520, 248));
    EXPECT_EQ (inEditor (unitEditor()), Bounds (312, 99, 516, 244));
    EXPECT_TRUE (unitEditor().isVisible());

    auto& bar = unitEditor().getTabs().getTabbedButtonBar();
    ASSERT_EQ (bar.getNumTabs(), 5);
    EXPECT_EQ (unitEditor().getTabs().getTabNames(), juce::StringArray ({ "LFO", "PLFO", "SLFO", "MPE", "S&H" }));

    // Tabs are 75 wide with a gap of 1, so each starts 76 after the last: 313, 389, 465.
    const int xs[] = { 313, 389, 465, 541, 617 };

    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (inEditor (*bar.getTabButton (k)), Bounds (xs[k], 100, 75, 25)) << k;

    EXPECT_EQ (bar.getCurrentTabIndex(), 0);

    // The tab set holds only the current editor.
    EXPECT_EQ (inEditor (lfo()), Bounds (313, 125, 514, 217));

    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (unitEditor().getTypeEditor (k).isVisible(), k == 0) << k;

    // The selectors are built but never given a place.
    EXPECT_TRUE (unitEditor().getUnitSelector().getBounds().isEmpty());
    EXPECT_TRUE (unitEditor().getTypeSelector().getBounds().isEmpty());

    strip().getUnitPanel (0).getWindowButton().triggerClick();
    EXPECT_TRUE (waitFor ([&] { return window.getParentComponent() == nullptr; }));
}

TEST_F (ModPanelFixture, TheTabAndTheTypeFollowEachOther)
{
    openUnitWindow();
    auto& tabs = unitEditor().getTabs();
    // Timer 1 is the phase poll. It must be running here, or the check that hiding the editor
    // stops it would prove nothing.
    ASSERT_TRUE (waitFor ([&] { return lfo().isTimerRunning (1); }));

    setParam ("mod_unit1_type", 3.0f);
    EXPECT_TRUE (waitFor ([&] { return tabs.getCurrentTabIndex() == 3; }));
    EXPECT_FALSE (lfo().isVisible());
    EXPECT_FALSE (lfo().isEnabled());
    EXPECT_FALSE (lfo().isTimerRunning (1));
    EXPECT_TRUE (unitEditor().getMpePanel().isVisible());
    EXPECT_TRUE (unitEditor().getMpePanel().isEnabled());

    // A click on "PLFO" writes 1, once the slider's asynchronous change arrives.
    tabs.getTabbedButtonBar().getTabButton (1)->triggerClick();
    EXPECT_TRUE (waitFor ([&] { return param ("mod_unit1_type") == 1.0f; }));
    EXPECT_TRUE (unitEditor().getProbLfoPanel().isVisible());
    EXPECT_EQ (inEditor (unitEditor().getProbLfoPanel()), Bounds (313, 125, 514, 217));

    // The front tab again writes nothing.
    setParam ("mod_unit1_type", 1.0f);
    int writes = 0;
    // Counts the writes to the type. It is a local object, so it has to be removed from the state
    // before the test ends.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void parameterChanged (const juce::String&, float) override { ++n; }
    } counter (writes);
    state.addParameterListener ("mod_unit1_type", &counter);
    tabs.getTabbedButtonBar().getTabButton (1)->triggerClick();
    // A write would arrive late, so the count is read only after the pending timers have run.
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100));
    EXPECT_EQ (writes, 0);
    state.removeParameterListener ("mod_unit1_type", &counter);

    // Back on "LFO" the phase poll runs again.
    tabs.getTabbedButtonBar().getTabButton (0)->triggerClick();
    EXPECT_TRUE (waitFor ([&] { return param ("mod_unit1_type") == 0.0f; }));
    EXPECT_TRUE (lfo().isTimerRunning (1));
    EXPECT_TRUE (lfo().isVisible());
}

TEST_F (ModPanelFixture, UnitsWithoutAnEditorShowOnlyTheFrame)
{
    auto& content = floating();
    content.selectUnit (2);
    EXPECT_EQ (content.getTabs().getCurrentTabIndex(), -1);
    EXPECT_FALSE (unitEditor().isVisible());

    SpinLockedShared<ThemePalette> palette;
    content.setSize (100, 80);
    // The middle pixel shows the frame's own colour, since no unit editor covers it.
    EXPECT_EQ (argb (pixelOf (content, 50, 40)), argb ((*palette)[96]));

    content.selectUnit (0);
    EXPECT_EQ (content.getTabs().getCurrentTabIndex(), 0);
    EXPECT_TRUE (unitEditor().isVisible());
    EXPECT_TRUE (lfo().isTimerRunning (0));

    // Too small for the tabs: they get no size, the frame still paints.
    content.setSize (3, 3);
    EXPECT_EQ (content.getTabs().getWidth(), 0);
}

/*
 * Drives the controls of the MIDI effect units in a rack and checks what they show and how they
 * affect each other: value texts, resets, enabled steps, menu entries, page tabs and values read
 * from trees. Each test takes its units from the fixture's rack and changes them through sliders,
 * buttons or a ValueTree. Changes sent synchronously are checked at once, while triggerClick only
 * posts a message, so those tests run the message loop until the effect shows.
 */
#include "RackFixture.h"

#include "midifx/MidiFxVeloData.h"

namespace
{
// Reads the value back from the slider before asking for its text, so the text belongs to the
// value after the slider's own range and interval have been applied.
juce::String textOf (juce::Slider& s, double v)
{
    s.setValue (v, juce::sendNotificationSync);
    return s.getTextFromValue (s.getValue());
}

TEST_F (RackFixture, ValueTextsOfTheUnplacedUnits)
{
    auto& r = rack();
    auto& velo = r.getVeloUnit();
    auto& mw = r.getMidiCtrlUnit().getRow (0);
    auto& pb = r.getMidiCtrlUnit().getRow (1);
    auto& harm = r.getHarmonizerUnit().getRow (0);
    auto& echo = r.getNoteEchoUnit();
    auto& cc = r.getCcUnit().getControl (0);

    // The knob texts of these two rows depend on Rng and Min, so both start from known values.
    // With full range the wheel reads 127 at 1.0, and the PB row reads 0.5 x 8192 = 4096 at half
    // way.
    mw.getRangeBox().setValue (1.0);
    mw.getMinBox().setValue (0.0);
    pb.getRangeBox().setValue (1.0);

    // The cases run in order and leave their values behind, so the three that move Rng and Min
    // have to stay after the knob cases. Fractions are cut in some texts: 0.555 gives "55%" and
    // 0.5 x 127 = 63.5 gives "63". The offset knob rounds a sixth to 16.7%, while the step shift
    // cuts it to 16.6%. The free delay is not linear: its middle reads 207.4 ms, where an even
    // scale from 30 to 1000 would give 515.
    const std::vector<std::tuple<juce::Slider*, double, juce::String>> cases {
        { &velo.getRndBox().getNumberBox(), 0.5, "50%" },
        { &velo.getRangeBox (0).getNumberBox(), 1.0, "127" },
        { &r.getChanceUnit().getChanceBox().getNumberBox(), 0.5, "50%" },
        { &r.getChanceUnit().getRangeBox (1).getNumberBox(), 0.5, "63" },
        { &mw.getKnob().getMainKnob(), 1.0, "127" },
        { &pb.getKnob().getMainKnob(), 0.5, "+4096" },
        { &pb.getKnob().getMainKnob(), -0.5, "-4096" },
        { &pb.getKnob().getMainKnob(), 0.0, "0" },
        { &cc.getKnob().getMainKnob(), 1.0, "127" },
        { &harm.getPitchBox().getNumberBox(), 7.0, "+7st" },
        { &harm.getPitchBox().getNumberBox(), -12.0, "-12st" },
        { &harm.getPitchBox().getNumberBox(), 0.0, "0st" },
        { &harm.getRatioBox().getNumberBox(), 0.555, "55%" },
        { &harm.getRatioBox().getNumberBox(), 2.0, "200%" },
        { &echo.getFreeDelayKnob(), 0.0, "30ms" },
        { &echo.getFreeDelayKnob(), 0.1, "47.8ms" },
        { &echo.getFreeDelayKnob(), 0.5, "207.4ms" },
        { &echo.getFreeDelayKnob(), 1.0, "1000ms" },
        { &echo.getOffsetKnob(), -0.5, "-16.7%" },
        { &echo.getOffsetKnob(), 1.0, "+33.3%" },
        { &echo.getOffsetKnob(), 0.0, "0%" },
        { &echo.getSyncedDelayKnob(), 15.0, "16/16" },
        { &echo.getSyncedDelayKnob(), 0.0, "1/16" },
        { &echo.getRepeatKnob(), 3.0, "4" },
        { &echo.getPitchKnob(), 5.0, "+5st" },
        { &echo.getStepArea().getShiftRow().getKnob (0), 0.5, "+16.6%" },
        // Rng and Min move the knob's text with them.
        { &mw.getRangeBox(), 0.5, "RNG 50%" },
        { &mw.getMinBox(), 0.5, "Min  63" },
        { &cc.getRangeBox(), 1.0, "RNG 100%" },
    };

    for (const auto& [slider, value, text] : cases)
        EXPECT_EQ (textOf (*slider, value), text) << slider->getName() << " at " << value;

    // Min 0.5 and Rng 0.5 now: the mod wheel sends 63 + floor (0.5 x 64 x 1.0).
    EXPECT_EQ (mw.getKnob().getMainKnob().getTextFromValue (1.0), "95");
    // With Min at 1.0 the base is already 127 and the knob has nothing left to add, so even its
    // lowest position reads 127.
    mw.getMinBox().setValue (1.0);
    EXPECT_EQ (mw.getKnob().getMainKnob().getTextFromValue (0.0), "127");
}

TEST_F (RackFixture, ResetsGiveTheUnitsTheirInitialValues)
{
    auto& r = rack();
    auto& chance = r.getChanceUnit();
    auto& echo = r.getNoteEchoUnit();
    auto& harm = r.getHarmonizerUnit();

    // Every control is moved away from its initial value first, so that the checks below can only
    // pass if the resets did their work.
    chance.getChanceBox().getNumberBox().setValue (0.2);
    chance.getKeyboard().getKey (6).setToggleState (false, juce::dontSendNotification);
    harm.getRow (2).getRatioBox().setPartValue (0, 0.3);
    echo.getRepeatKnob().setValue (6.0, juce::sendNotificationSync);
    echo.getSyncToggle().setToggleState (false, juce::sendNotification);
    echo.getPowerButton().setToggleState (false, juce::sendNotification);

    chance.resetUnit();
    harm.resetUnit();
    echo.resetUnit();

    EXPECT_EQ (chance.getChanceBox().getNumberBox().getValue(), 1.0);
    EXPECT_EQ (chance.getRangeBox (0).getNumberBox().getValue(), 1.0);
    EXPECT_EQ (chance.getRangeBox (1).getNumberBox().getValue(), 0.0);

    for (int s = 0; s < 12; ++s)
        EXPECT_TRUE (chance.getKeyboard().getKey (s).getToggleState()) << s;

    EXPECT_EQ (harm.getRow (2).getRatioBox().getNumberBox().getValue(), 1.0);
    EXPECT_EQ (echo.getRepeatKnob().getValue(), 3.0);
    EXPECT_TRUE (echo.getSyncToggle().getToggleState());
    EXPECT_TRUE (echo.isPoweredOn());
    // The repeat knob is back at 3.0, which stands for four steps, so bar 3 is the last enabled
    // one and bar 4 the first disabled one.
    EXPECT_TRUE (echo.getStepArea().getVelocityRow().getBar (3).isEnabled());
    EXPECT_FALSE (echo.getStepArea().getVelocityRow().getBar (4).isEnabled());
}

TEST_F (RackFixture, TheNoteEchoFollowsSyncRepeatAndPower)
{
    auto& echo = rack().getNoteEchoUnit();
    auto& steps = echo.getStepArea();
    echo.resetUnit(); // switched on

    echo.getSyncToggle().setToggleState (false, juce::sendNotification);
    // Both delay knobs occupy the same place in the unit, so exactly one of them may be visible at
    // a time.
    EXPECT_FALSE (echo.getSyncedDelayKnob().isVisible());
    EXPECT_TRUE (echo.getFreeDelayKnob().isVisible());
    echo.getSyncToggle().setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (echo.getSyncedDelayKnob().isVisible());
    EXPECT_FALSE (echo.getFreeDelayKnob().isVisible());

    // A repeat value r enables steps 0 to r: 0 leaves one step, 3 leaves four, and 7 enables all
    // eight. The velocity, on/off and shift rows have to agree for each step.
    for (const auto& [repeat, active] : { std::pair { 0.0, 1 }, { 3.0, 4 }, { 7.0, 8 } })
    {
        echo.getRepeatKnob().setValue (repeat, juce::sendNotificationSync);

        for (int k = 0; k < 8; ++k)
        {
            EXPECT_EQ (steps.getVelocityRow().getBar (k).isEnabled(), k < active) << repeat << " " << k;
            EXPECT_EQ (steps.getOnOffRow().getToggle (k).isEnabled(), k < active);
            EXPECT_EQ (steps.getShiftRow().getKnob (k).isEnabled(), k < active);
        }
    }

    echo.getPowerButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! echo.isPoweredOn(); }));
    EXPECT_FALSE (echo.getSyncedDelayKnob().isEnabled());
    EXPECT_FALSE (echo.getOffsetKnob().isEnabled());
    EXPECT_FALSE (steps.isEnabled());
    // Power does not reach the free delay knob and the sync toggle; they stay enabled while the
    // rest checked here goes dark.
    EXPECT_TRUE (echo.getFreeDelayKnob().isEnabled());
    EXPECT_TRUE (echo.getSyncToggle().isEnabled());
}

TEST_F (RackFixture, TheCcTargetMenuNamesEveryControllerByIndex)
{
    auto& box = rack().getCcUnit().getControl (2).getTargetBox();
    std::vector<std::pair<int, juce::String>> items;

    // Passing true makes the iterator enter the sub-menus. Entries that merely open a sub-menu are
    // skipped, which leaves the "no controller" line and 128 controllers, 129 in all.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
        if (it.getItem().subMenu == nullptr)
            items.emplace_back (it.getItem().itemID, it.getItem().text);

    ASSERT_EQ (items.size(), 129u);
    // Item ids are one more than the index, because JUCE keeps id 0 for "nothing selected", and
    // the index is one more than the controller number. CC 7 therefore has index 8 and id 9.
    EXPECT_EQ (items[0], std::make_pair (1, juce::String ("----------")));
    EXPECT_EQ (items[8], std::make_pair (9, juce::String ("CC 7")));
    EXPECT_EQ (items[128], std::make_pair (129, juce::String ("CC 127")));

    int subMenus = 0;

    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        if (it.getItem().subMenu == nullptr)
            continue;

        // One counter both numbers the groups and counts them: the third group, with subMenus at
        // 2, starts at 32 and must read "CC 32 - 47".
        const auto a = 16 * subMenus++;
        EXPECT_EQ (it.getItem().text, "CC " + juce::String (a) + " - " + juce::String (a + 15));
    }

    EXPECT_EQ (subMenus, 8);

    box.setSelectedId (9);
    EXPECT_EQ (box.getSelectedItemIndex(), 8); // target 8 is controller 7

    // Tree targets: an index selects its item; anything outside the menu means no controller.
    auto& control = rack().getCcUnit().getControl (2);
    EXPECT_EQ (control.getIds()[7], "fx_ccctrl_target3");

    for (const auto& [stored, expectedId] : std::vector<std::pair<juce::var, int>> {
             { 8, 9 }, { "128", 129 }, { 129, 1 }, { -1, 1 }, { 0, 1 } })
    {
        // Starts each case from an id that none of them expects, so a value that was ignored would
        // show up as 50. Text is accepted as a number too: "128" selects id 129.
        box.setSelectedId (50);
        juce::ValueTree tree ("MidiFX_MidiCC");
        tree.setProperty ("fx_ccctrl_target3", stored, nullptr);
        control.readState (tree);
        EXPECT_EQ (box.getSelectedId(), expectedId) << stored.toString();
    }
}

TEST_F (RackFixture, ThePageBarSwitchesTabsOnlyWhenClicked)
{
    auto& cc = rack().getCcUnit();
    auto& bar = cc.getPageBar();

    bar.getButton (1).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return bar.getButton (1).getToggleState(); }));
    EXPECT_FALSE (bar.getButton (0).getToggleState());
    EXPECT_EQ (bar.getPageSlider().getValue(), 1.0);
    EXPECT_EQ (cc.getTabs().getCurrentTabName(), "Page 2");

    // Reset moves the button, the slider and the tab together, unlike the slider change further
    // down.
    cc.resetUnit();
    EXPECT_EQ (cc.getTabs().getCurrentTabName(), "Page 1");
    EXPECT_TRUE (bar.getButton (0).getToggleState());
    EXPECT_EQ (bar.getPageSlider().getValue(), 0.0);

    // From outside (automation, a restore): the button follows, the tab stays.
    bar.getPageSlider().setValue (1.0, juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return bar.getButton (1).getToggleState(); }));
    EXPECT_EQ (bar.getCurrentPage(), 1);
    EXPECT_EQ (cc.getTabs().getCurrentTabName(), "Page 1");
}

TEST_F (RackFixture, ChanceKeysReadFromTreesAboveOneHalf)
{
    auto& keys = rack().getChanceUnit().getKeyboard();

    // The limit itself counts as off: 0.5 is off and 0.51 is on. NaN is expected to be on, which a
    // plain "greater than 0.5" would not give, since every ordered comparison with NaN is false.
    for (const auto& [stored, on] : std::vector<std::pair<juce::var, bool>> {
             { 0.5, false }, { 0.51, true }, { "0", false }, { "1", true }, { std::numeric_limits<double>::quiet_NaN(), true } })
    {
        // The key is switched on before each case, so an off result has to come from the tree.
        // Property names count from 1, so "tarkey7" is key index 6.
        keys.getKey (6).setToggleState (true, juce::dontSendNotification);
        juce::ValueTree tree ("MidiFX_Chance");
        tree.setProperty ("fx_chance_tarkey7", stored, nullptr);
        keys.readKeys (tree);
        EXPECT_EQ (keys.getKey (6).getToggleState(), on) << stored.toString();
        EXPECT_TRUE (keys.getKey (5).getToggleState()); // only F# is named
    }
}
}

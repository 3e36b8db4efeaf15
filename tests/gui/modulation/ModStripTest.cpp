/*
 * Checks the modulation strip and the macro panels as they sit in a real editor, mostly through
 * the components the fixture's strip() returns. Tests write parameters with setParam and read them
 * back with param, so the link between component and parameter is checked in both directions.
 * Mouse events are built by hand and passed straight to the macro buttons. Where a change arrives
 * by message or timer, the test waits with waitFor; where it must be immediate, it checks at once.
 * Macro button modes also live in the UI state tree, which the later tests change, save and
 * restore.
 */
#include "ModPanelFixture.h"

#include "common/EventRecords.h"

namespace
{
    using Bounds = juce::Rectangle<int>;

    // Calls mouseDown directly, so neither hit testing nor a window takes part. The position
    // inside the button is arbitrary; the modifiers decide between a normal press and a
    // right-click.
    void press (MomentaryButton& b, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        b.mouseDown (kitMouseEvent (b, { 3.0f, 3.0f }, mods));
    }

    void release (MomentaryButton& b) { b.mouseUp (kitMouseEvent (b, { 3.0f, 3.0f }, {})); }
}

TEST_F (ModPanelFixture, TheStripAndTheMacrosSitInTheWindow)
{
    // The panels are 68 wide and 73 apart, which leaves 5 pixels between them: unit 3 starts at
    // 438 + 3 * 73 = 657.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (inEditor (strip().getUnitPanel (i)), Bounds (438 + 73 * i, 378, 68, 53)) << i;

    auto& unit = strip().getUnitPanel (0);
    EXPECT_EQ (inEditor (unit.getPowerButton()), Bounds (441, 381, 18, 18));
    EXPECT_EQ (inEditor (unit.getLevelBar()), Bounds (464, 387, 38, 11));
    EXPECT_EQ (inEditor (unit.getWindowButton()), Bounds (444, 407, 22, 17));
    EXPECT_EQ (inEditor (unit.getDragItem()), Bounds (478, 407, 22, 17));
    EXPECT_TRUE (unit.getPowerButton().getToggleState());
    EXPECT_EQ (unit.getDragItem().getLabel(), "Mod1");
    EXPECT_EQ (unit.getPowerButton().getTooltip(), "Modulation unit on/off");
    EXPECT_EQ (unit.getWindowButton().getTooltip(), "Opens the modulation signal generator control window.");

    for (int i = 0; i < 4; ++i)
    {
        auto& knobUnit = strip().getMacroKnobPanel().getUnit (i);
        // The drag item starts where the knob ends, at 741 + 35 = 776, so the two touch; both move
        // by 50 for the next macro.
        EXPECT_EQ (inEditor (knobUnit.getKnob()), Bounds (741 + 50 * i, 385, 35, 43)) << i;
        EXPECT_EQ (inEditor (knobUnit.getDragItem()), Bounds (776 + 50 * i, 385, 14, 43)) << i;
        EXPECT_EQ (knobUnit.getKnob().getName(), "Macro" + juce::String (i + 1));
        EXPECT_EQ (knobUnit.getKnob().getTooltip(), "Macro knob");
        EXPECT_EQ (knobUnit.getDragItem().getLabel(), "Macro" + juce::String (i + 1));

        auto& buttonUnit = strip().getMacroButtonPanel().getUnit (i);
        EXPECT_EQ (inEditor (buttonUnit.getButton()), Bounds (961 + 41 * i, 384, 22, 27)) << i;
        EXPECT_EQ (inEditor (buttonUnit.getLabel()), Bounds (961 + 41 * i, 414, 38, 14)) << i;
        EXPECT_EQ (inEditor (buttonUnit.getDragItem()), Bounds (984 + 41 * i, 386, 14, 23)) << i;
        // Button macros continue the numbering after the four knobs: unit 0 is "Macro5" and unit 3
        // is "Macro8".
        EXPECT_EQ (buttonUnit.getButton().getButtonText(), "Macro" + juce::String (i + 5));
        EXPECT_EQ (buttonUnit.getLabel().getText(), "Macro" + juce::String (i + 5));
        EXPECT_EQ (buttonUnit.getDragItem().getLabel(), "Macro" + juce::String (i + 5));
        EXPECT_EQ (buttonUnit.getButton().getTooltip(), "Macro button, Right-click to change momentary/toggle mode");
    }
}

TEST_F (ModPanelFixture, UnitsWithoutParametersShowOnlyTheirBackground)
{
    SpinLockedShared<ThemePalette> palette;

    for (int i = 1; i < 4; ++i)
    {
        auto& unit = strip().getUnitPanel (i);
        EXPECT_FALSE (unit.getPowerButton().isVisible()) << i;
        EXPECT_FALSE (unit.getLevelBar().isVisible()) << i;
        EXPECT_FALSE (unit.getDragItem().isVisible()) << i;
        EXPECT_FALSE (unit.getWindowButton().isVisible()) << i;
        // Hiding is not enough: the drag item must also have no area in a unit without parameters.
        EXPECT_TRUE (unit.getDragItem().getBounds().isEmpty()) << i;
        EXPECT_FALSE (unit.getBackgroundImage().isValid()) << i;
        // The pixel at 34, 26 is the middle of the 68 by 53 panel. With no valid background image,
        // the plain palette colour must show there.
        EXPECT_EQ (argb (pixelOf (unit, 34, 26)), argb ((*palette)[5])) << i;
    }
}

TEST_F (ModPanelFixture, ThePowerSwitchHidesTheBarTheItemAndTheWindowButton)
{
    auto& unit = strip().getUnitPanel (0);
    setParam ("mod_unit1_onoff", 0.0f);
    EXPECT_FALSE (unit.getLevelBar().isVisible());
    EXPECT_FALSE (unit.getDragItem().isVisible());
    EXPECT_FALSE (unit.getWindowButton().isVisible());
    // The power button has to stay visible, or the unit could not be switched on again from the
    // panel.
    EXPECT_TRUE (unit.getPowerButton().isVisible());

    // A click turns it on again, without a new layout.
    const auto itemBounds = unit.getDragItem().getBounds();
    // triggerClick posts its click as a message, so the parameter changes after this line and has
    // to be waited for.
    unit.getPowerButton().triggerClick();
    EXPECT_TRUE (waitFor ([&] { return param ("mod_unit1_onoff") == 1.0f; }));
    EXPECT_TRUE (unit.getLevelBar().isVisible());
    EXPECT_TRUE (unit.getDragItem().isVisible());
    EXPECT_TRUE (unit.getWindowButton().isVisible());
    EXPECT_EQ (unit.getDragItem().getBounds(), itemBounds);
}

TEST_F (ModPanelFixture, TheLevelBarsFollowTheDisplayValues)
{
    // Declared before the page that receives its address, so it is destroyed after the page. Using
    // separate values also keeps the running engine from writing over the numbers stored below.
    ModDisplayValues values;
    KovaQuilt2_ModMainPanel page (processor.getUiStateTree(), &values);
    page.attachAll (state);
    page.setSize (694, 53);

    values.values[0].store (1.0f);
    values.values[2].store (0.25f);
    // 1.0 and 0.25 are exact in binary, so comparing floats with == is sound here.
    EXPECT_TRUE (waitFor ([&] { return page.getUnitPanel (0).getLevelBar().getLevel() == 1.0f; }));
    // Hidden bars take their values all the same.
    EXPECT_TRUE (waitFor ([&] { return page.getUnitPanel (2).getLevelBar().getLevel() == 0.25f; }));

    auto& bar = page.getUnitPanel (0).getLevelBar();
    const auto full = bar.getRenderedImage();
    // At the 38 by 11 size checked in the first test, 37 is the last column and 5 the middle row:
    // a full bar must be lit right to its end.
    EXPECT_GT (full.getPixelAt (37, 5).getBrightness(), 0.5f);

    values.values[0].store (0.0f);
    EXPECT_TRUE (waitFor ([&] { return bar.getLevel() == 0.0f; }));
    // Column 1 is near the left end, where even a small level would show, so a dark pixel here
    // means the bar is empty.
    EXPECT_LT (bar.getRenderedImage().getPixelAt (1, 5).getBrightness(), 0.3f);
}

TEST_F (ModPanelFixture, TheLevelBarShowsTheUnitsOutput)
{
    setParam ("mod1_lfo_offst", 1.0f);
    auto& bar = strip().getUnitPanel (0).getLevelBar();

    // Each poll also processes a block, because the bar can only follow the unit's output while
    // the engine runs.
    EXPECT_TRUE (waitFor ([&]
    {
        host.processBlock (512);
        return bar.getLevel() == 1.0f;
    }, 5000));

    // The handler adds a nudge below a millionth to each value it publishes.
    setParam ("mod1_lfo_offst", 0.0f);
    EXPECT_TRUE (waitFor ([&]
    {
        host.processBlock (512);
        // The limit of 1.0e-5 leaves room for the nudge, so the test does not demand an exact zero
        // that may never be reached.
        return bar.getLevel() < 1.0e-5f;
    }, 5000));
    setParam ("mod1_lfo_offst", 0.5f);
}

//==============================================================================
TEST_F (ModPanelFixture, MacroKnobsWriteTheirParameters)
{
    auto& knob = strip().getMacroKnobPanel().getUnit (0).getKnob();
    // The synchronous notification lets the parameter be read on the next line. The way back, from
    // setParam to the knob, is also checked without waiting.
    knob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (param ("mod_macro1"), 0.75f);
    setParam ("mod_macro1", 0.0f);
    EXPECT_EQ (knob.getValue(), 0.0);
}

TEST_F (ModPanelFixture, AMomentaryButtonIsOnWhileHeld)
{
    auto& button = strip().getMacroButtonPanel().getUnit (0).getButton();
    // The steps below hold for momentary mode alone, so the test stops here if the button starts
    // in the other mode.
    ASSERT_TRUE (button.isMomentary());

    press (button);
    EXPECT_EQ (param ("mod_macro5"), 1.0f);
    release (button);
    EXPECT_EQ (param ("mod_macro5"), 0.0f);

    // Switched on by the host, the next press switches it off and the release changes nothing.
    setParam ("mod_macro5", 1.0f);
    press (button);
    EXPECT_EQ (param ("mod_macro5"), 0.0f);
    release (button);
    EXPECT_EQ (param ("mod_macro5"), 0.0f);
}

TEST_F (ModPanelFixture, StoredModesComeBackAfterARestore)
{
    // Property names count from 1 and units from 0: "macrobutton_mode2" belongs to getUnit (1),
    // which drives "mod_macro6". A stored 1 means toggle and 0 means momentary.
    processor.getUiStateTree().setProperty ("macrobutton_mode2", 1, nullptr);
    const auto saved = host.saveState();
    // Puts the live panel back to momentary after the save, so a toggle button seen later can only
    // come from the restored state.
    processor.getUiStateTree().setProperty ("macrobutton_mode2", 0, nullptr);
    strip().getMacroButtonPanel().loadButtonModes();

    host.restoreState (saved);
    auto& panel = strip().getMacroButtonPanel();
    auto& button = panel.getUnit (1).getButton();
    ASSERT_TRUE (waitFor ([&] { return ! button.isMomentary(); }));
    EXPECT_EQ (panel.getButtonMode (2), 1);

    // In toggle mode the press alone changes the value: press gives 1, release keeps 1, press
    // gives 0, release keeps 0.
    press (button);
    EXPECT_EQ (param ("mod_macro6"), 1.0f);
    release (button);
    EXPECT_EQ (param ("mod_macro6"), 1.0f);
    press (button);
    EXPECT_EQ (param ("mod_macro6"), 0.0f);
    release (button);
    EXPECT_EQ (param ("mod_macro6"), 0.0f);
}

TEST_F (ModPanelFixture, TheModeMenuDecidesAndStoresTheMode)
{
    // A copied ValueTree shares its data with the original, so this one sees what the button
    // stores.
    auto ui = processor.getUiStateTree();
    auto& button = strip().getMacroButtonPanel().getUnit (0).getButton();

    // A dismissed menu (result 0) means toggle, and it is stored. (A real menu needs a window
    // manager; the menu's callback hands its result to this.)
    button.applyModeMenuResult (0);
    EXPECT_EQ ((int) ui["macrobutton_mode1"], 1);
    EXPECT_FALSE (button.isMomentary());

    // Choosing "Momentary" while on switches the button off and stores 0.
    setParam ("mod_macro5", 1.0f);
    // Menu results and stored modes are different numbers: result 1 selects "Momentary", which is
    // stored as 0.
    button.applyModeMenuResult (1);
    EXPECT_TRUE (button.isMomentary());
    EXPECT_EQ (param ("mod_macro5"), 0.0f);
    EXPECT_EQ ((int) ui["macrobutton_mode1"], 0);

    // The iterator refers to the menu rather than copying it, so the menu needs a named variable
    // that outlives the iteration.
    const auto menu = button.buildModeMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Momentary");
    EXPECT_TRUE (items.getItem().isTicked);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Toggle");
    EXPECT_FALSE (items.getItem().isTicked);
}

TEST (MacroButtonPanel, ModesReadFromTheTreeAndStayWithoutOne)
{
    juce::ValueTree ui ("uistate");
    ui.setProperty ("macrobutton_mode1", "abc", nullptr);
    ui.setProperty ("macrobutton_mode2", -3, nullptr);
    ui.setProperty ("macrobutton_mode3", 0, nullptr);

    KovaQuilt2_MacroButtonPanel panel (ui);
    // "abc" converts to 0 and reads as momentary, -3 is not zero and reads as 1, and the absent
    // fourth property falls back to 0.
    EXPECT_EQ (panel.getButtonMode (1), 0);
    EXPECT_EQ (panel.getButtonMode (2), 1);
    EXPECT_EQ (panel.getButtonMode (3), 0);
    EXPECT_EQ (panel.getButtonMode (4), 0);

    // Without an editor there is no menu; the mode is stored as it stands.
    panel.getUnit (2).getButton().setMomentary (false);
    panel.getUnit (2).getButton().mouseDown (kitMouseEvent (panel.getUnit (2).getButton(), {}, rightClick));
    EXPECT_EQ ((int) ui["macrobutton_mode3"], 1);

    // This panel gets an invalid tree: storing and loading must both do nothing harmful, and mode
    // 1 still reads as 0.
    KovaQuilt2_MacroButtonPanel loose ({});
    loose.storeButtonMode (0, false);
    loose.loadButtonModes();
    EXPECT_EQ (loose.getButtonMode (1), 0);
}

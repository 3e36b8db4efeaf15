/*
 * Checks a row of sixteen step rates, where each step has a menu of named rates and a number box
 * in the same place and the rate mode picks which one shows. A rate takes three forms: item index
 * k, item id k + 1 and parameter value k. Changes pass both ways between a menu and its host
 * parameter. The row also saves its controls to a value tree and reads them back, and there a menu
 * is stored by its id, not its index.
 */
#include "../kit/KitFixture.h"
#include "StepLfoFakeFrame.h"

#include "gui/modulation/KovaStepLfo_StepRatePanel.h"

#include <cmath>

namespace
{
    struct RateRowFixture : public KitFixture
    {
        // Each prefix gets a step number from 1 to 16 appended, so the menu at index 2 drives
        // mod1_slfo_m1_r3.
        RateRowFixture() { row.attach (state, "mod1_slfo_m1_r", "mod1_slfo_m2_r"); }

        // As a member of the derived fixture, the row is destroyed before the base that supplies
        // the state it is attached to.
        KovaStepLfo_StepRatePanel row;
    };
}

TEST_F (RateRowFixture, MenusHoldTheTwentySixRatesAndTheItemIndexIsTheParameterValue)
{
    const juce::StringArray expected { "Slave", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T",
                                       "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T",
                                       "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1" };
    auto& menu = row.getMenu (2);
    ASSERT_EQ (menu.getNumItems(), expected.size());

    for (int k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ (menu.getItemText (k), expected[k]);
        EXPECT_EQ (menu.getItemId (k), k + 1);
    }

    EXPECT_EQ (menu.getText(), "Slave");
    // 25 is the index of the last of the 26 entries, which has id 26 and reads 4/1.
    setParam ("mod1_slfo_m1_r3", 25.0f);
    EXPECT_EQ (menu.getText(), "4/1");

    // Id 11 is index 10, so the parameter becomes 10. The synchronous notification lets it be read
    // on the next lines.
    menu.setSelectedId (11, juce::sendNotificationSync);
    EXPECT_EQ (menu.getText(), "1/8");
    EXPECT_FLOAT_EQ (param ("mod1_slfo_m1_r3"), 10.0f);

    for (int i = 0; i < KovaStepLfo_StepRatePanel::numSteps; ++i)
    {
        EXPECT_EQ (row.getMenu (i).getComponentID(), "mod1_slfo_m1_r" + juce::String (i + 1));
        EXPECT_EQ (row.getBox (i).getComponentID(), "mod1_slfo_m2_r" + juce::String (i + 1));
        EXPECT_EQ (row.getMenu (i).getTooltip(), "Step Rate: Sets the LFO speed of each step");
        EXPECT_EQ (row.getBox (i).getName(), "stepratemode2");
    }

    EXPECT_EQ (row.getTooltip(), "Step Rate: Sets the LFO speed of each step");
}

TEST_F (RateRowFixture, TheRateModeSwapsMenusForNumberBoxesInTheSameColumns)
{
    StepLfoFakeFrame frame;
    frame.setSize (520, 120);
    // Without a frame above it the row places no cells, so it joins the frame before it gets its
    // size.
    frame.addAndMakeVisible (row);
    row.setBounds (0, 0, 520, 20);
    row.getMenu (4).setSelectedId (14, juce::sendNotificationSync);

    const auto visibleCount = [this] (bool menus)
    {
        int n = 0;

        for (int i = 0; i < KovaStepLfo_StepRatePanel::numSteps; ++i)
            n += (menus ? (juce::Component&) row.getMenu (i) : (juce::Component&) row.getBox (i)).isVisible() ? 1 : 0;

        return n;
    };

    EXPECT_EQ (visibleCount (true), 16);
    EXPECT_EQ (visibleCount (false), 0);

    row.setRateMode (1);
    EXPECT_EQ (visibleCount (true), 0);
    EXPECT_EQ (visibleCount (false), 16);

    for (int i = 0; i < KovaStepLfo_StepRatePanel::numSteps; ++i)
    {
        // Columns start 31 apart and are 29 wide, which leaves a gap of 2; the last one runs from
        // 475 to 504, inside the 520 of the row.
        EXPECT_EQ (row.getBox (i).getBounds(), juce::Rectangle<int> (10 + 31 * i, 0, 29, 20));
        EXPECT_EQ (row.getMenu (i).getBounds(), row.getBox (i).getBounds());
    }

    // Id 14, chosen before the swap, is index 13, the 1/4 rate; hiding the menu must not lose it.
    row.setRateMode (0);
    EXPECT_EQ (visibleCount (true), 16);
    EXPECT_EQ (row.getMenu (4).getText(), "1/4");
}

TEST (StepLfoRateRow, WithoutAFrameNothingIsLaidOut)
{
    KovaStepLfo_StepRatePanel row;
    row.setBounds (0, 0, 520, 20);
    EXPECT_TRUE (row.getMenu (0).getBounds().isEmpty());
}

TEST_F (RateRowFixture, TheStepRateTreeRoundTripsAndWriteStateKeepsTheTypes)
{
    // A freshly created tree carries the defaults: id 1, which is Slave, and 0.5 for the box.
    row.readState (row.createStateTree());

    for (int i = 0; i < KovaStepLfo_StepRatePanel::numSteps; ++i)
    {
        EXPECT_EQ (row.getMenu (i).getSelectedId(), 1);
        EXPECT_DOUBLE_EQ (row.getBox (i).getValue(), 0.5);
    }

    row.getMenu (6).setSelectedId (26, juce::sendNotificationSync);
    row.getBox (6).setValue (0.25, juce::sendNotificationSync);
    row.writeState();
    const auto tree = row.getStateTree();
    EXPECT_EQ (tree.getType().toString(), "steprate");
    // The types matter as well as the values: the menu is kept as an integer id, here 26 for index
    // 25, and the box as a double.
    EXPECT_TRUE (tree["rate_mode1_step7"].isInt());
    EXPECT_EQ ((int) tree["rate_mode1_step7"], 26);
    EXPECT_TRUE (tree["rate_mode2_step7"].isDouble());
    EXPECT_DOUBLE_EQ ((double) tree["rate_mode2_step7"], 0.25);

    // Through XML, as a preset file carries it: every property comes back as text.
    KovaStepLfo_StepRatePanel other;
    other.attach (state, "mod1_slfo_m1_r", "mod1_slfo_m2_r");
    other.readState (juce::ValueTree::fromXml (*tree.createXml()));
    EXPECT_EQ (other.getMenu (6).getText(), "4/1");
    EXPECT_DOUBLE_EQ (other.getBox (6).getValue(), 0.25);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_m1_r7"), 25.0f);
}

TEST_F (RateRowFixture, UnusablePropertiesReadAsTheDefaults)
{
    const struct
    {
        // In order: not a number, infinities as text, just above the range (ids end at 26, boxes
        // at 1), just below it, text that is not wholly a number, and void, which stands for a
        // missing property. "0.5x" must not be read as 0.5.
        juce::var menuId, boxValue;
    } cases[] = { { std::nan (""), std::nan ("") },
                  { "inf", "-inf" },
                  { 27, 1.5 },
                  { 0, -0.25 },
                  { "abc", "0.5x" },
                  { {}, {} } };

    for (const auto& c : cases)
    {
        // Start away from the defaults, at 9 and 0.9, so that a read which left the controls alone
        // would show.
        row.getMenu (3).setSelectedId (9, juce::sendNotificationSync);
        row.getBox (3).setValue (0.9, juce::sendNotificationSync);

        juce::ValueTree tree ("steprate");

        if (! c.menuId.isVoid())
            tree.setProperty ("rate_mode1_step4", c.menuId, nullptr);

        if (! c.boxValue.isVoid())
            tree.setProperty ("rate_mode2_step4", c.boxValue, nullptr);

        row.readState (tree);
        SCOPED_TRACE (c.menuId.toString() + " / " + c.boxValue.toString());
        EXPECT_EQ (row.getMenu (3).getSelectedId(), 1);
        EXPECT_DOUBLE_EQ (row.getBox (3).getValue(), 0.5);
        // The parameter is checked as well as the box, because a NaN let through would reach the
        // host.
        EXPECT_TRUE (std::isfinite (param ("mod1_slfo_m2_r4")));
        EXPECT_FLOAT_EQ (param ("mod1_slfo_m2_r4"), 0.5f);
    }

    // An invalid tree changes no control; the next writeState rebuilds the defaults first.
    row.getMenu (3).setSelectedId (9, juce::sendNotificationSync);
    row.readState (juce::ValueTree());
    EXPECT_EQ (row.getMenu (3).getSelectedId(), 9);
    row.writeState();
    // Sixteen steps with two properties each, one for the menu and one for the box.
    EXPECT_EQ (row.getStateTree().getNumProperties(), 32);
}

#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"
#include "StepLfoFakeFrame.h"

#include "gui/modulation/KovaStepLfo_LockButtonPanel.h"
#include "gui/modulation/KovaStepLfo_StepOnOffPanel.h"

#include <cmath>

namespace
{
    /** A row of the given kind bound to unit 1 and laid out in the fake frame's columns. */
    template <typename Row>
    struct ToggleRowFixture : public KitFixture
    {
        ToggleRowFixture()
        {
            frame.setSize (520, 100);
            frame.addAndMakeVisible (row);
            row.setBounds (0, 0, 520, 12);
        }

        /** The x of step i's middle (0-based). */
        static float stepX (int i) { return 10.0f + 31.0f * (float) i + 14.0f; }

        void press (float x, float y) { row.mouseDown (kitMouseEvent (row, { x, y })); }
        void drag (float x, float y) { row.mouseDrag (kitMouseEvent (row, { x, y }, juce::ModifierKeys::leftButtonModifier, juce::Point<float> {})); }
        void release() { row.mouseUp (kitMouseEvent (row, {})); }

        std::vector<bool> states()
        {
            std::vector<bool> s;

            for (int i = 0; i < Row::numSteps; ++i)
                s.push_back (row.getToggle (i).getToggleState());

            return s;
        }

        void setStates (std::initializer_list<bool> first)
        {
            int i = 0;

            for (auto on : first)
                row.getToggle (i++).setToggleState (on, juce::sendNotificationSync);
        }

        StepLfoFakeFrame frame;
        Row row;
    };

    using OnOffFixture = ToggleRowFixture<KovaStepLfo_StepOnOffPanel>;
    using LockFixture = ToggleRowFixture<KovaStepLfo_LockButtonPanel>;
}

TEST_F (OnOffFixture, ASwipeSetsEveryToggleItReachesAtMidHeightWithXKeptInTheRow)
{
    row.attach (state, "mod1_slfo_on");
    setStates ({ true, false, true, false, true, true, true });
    EXPECT_EQ (row.getToggle (0).getBounds(), juce::Rectangle<int> (10, 0, 29, 12));

    press (stepX (0), 6.0f);
    EXPECT_FALSE (row.getToggle (0).getToggleState());
    EXPECT_FLOAT_EQ (param ("mod1_slfo_on1"), 0.0f);

    // The pointer's height does not matter; every toggle reached takes the pressed toggle's state.
    for (int i = 1; i <= 5; ++i)
        drag (stepX (i), i % 2 == 0 ? -40.0f : 90.0f);

    auto expected = std::vector<bool> (16, true);

    for (int i = 0; i <= 5; ++i)
        expected[(size_t) i] = false;

    EXPECT_EQ (states(), expected);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_on6"), 0.0f);

    // Past the last toggle nothing more changes; left of the first acts on step 1.
    row.getToggle (0).setToggleState (true, juce::sendNotificationSync);
    drag (600.0f, 6.0f);
    EXPECT_TRUE (row.getToggle (15).getToggleState());
    drag (-30.0f, 6.0f);
    EXPECT_FALSE (row.getToggle (0).getToggleState());
    release();

    EXPECT_EQ (row.getTooltip(), "Step On/Off :If this is inactive, that step will not generate any of Mod signal");
}

TEST_F (OnOffFixture, DraggingBackOverSetTogglesLeavesThemAsTheSwipeSetThem)
{
    row.attach (state, "mod1_slfo_on"); // all steps on
    press (stepX (3), 6.0f);
    drag (stepX (3) + 5.0f, 6.0f); // still on the pressed toggle: it is not toggled again
    drag (stepX (4), 6.0f);
    drag (stepX (3), 6.0f);
    drag (stepX (4), 6.0f);
    release();

    auto expected = std::vector<bool> (16, true);
    expected[3] = expected[4] = false;
    EXPECT_EQ (states(), expected);
}

TEST_F (LockFixture, ALockSwipeActsAtThePointerAndMayLeaveAndComeBack)
{
    press (stepX (0), 6.0f);
    EXPECT_TRUE (row.getToggle (0).getToggleState());
    drag (stepX (1), 6.0f);
    drag (stepX (2), -5.0f); // above the row: nothing found, nothing set
    drag (stepX (3), 20.0f); // below it
    EXPECT_TRUE (row.getToggle (1).getToggleState());
    EXPECT_FALSE (row.getToggle (2).getToggleState());
    EXPECT_FALSE (row.getToggle (3).getToggleState());

    // Leaving the toggles and coming back onto the same one sets it again.
    row.getToggle (1).setToggleState (false, juce::dontSendNotification);
    drag (stepX (1), 20.0f);
    drag (stepX (1), 6.0f);
    EXPECT_TRUE (row.getToggle (1).getToggleState());
    release();

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (row.getToggle (i).getComponentID(), "lock" + juce::String (i + 1));

    EXPECT_EQ (row.getTooltip(), "Step Lock: With this turned on, that step will ignore any waveform change or randomize action");
}

TEST_F (LockFixture, TheLockTimerDeliversTheFlagsOnceAfterTheLastChange)
{
    row.attach (state, "mod1_slfo_lk");
    std::vector<KovaStepLfo_LockButtonPanel::LockFlags> delivered;
    row.onLockFlagsChanged = [&] (const auto& flags) { delivered.push_back (flags); };

    press (stepX (4), 6.0f);
    drag (stepX (5), 6.0f);
    drag (stepX (6), 6.0f);
    release();
    EXPECT_TRUE (delivered.empty()); // until the countdown ends the step row keeps the old locks
    EXPECT_FLOAT_EQ (param ("mod1_slfo_lk5"), 1.0f);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! delivered.empty(); }));
    dispatchPendingMessages();
    ASSERT_EQ (delivered.size(), 1u);
    auto expected = KovaStepLfo_LockButtonPanel::LockFlags {};
    expected[4] = expected[5] = expected[6] = true;
    EXPECT_EQ (delivered.front(), expected);

    // A host change reaches the toggle with notification and restarts the countdown too.
    setParam ("mod1_slfo_lk10", 1.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return delivered.size() == 2; }));
    EXPECT_TRUE (delivered.back()[9]);
}

TEST_F (OnOffFixture, TheOnOffTreeStoresIntsAndReadsUnusableFlagsAsOn)
{
    row.attach (state, "mod1_slfo_on");
    row.writeState();

    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ (row.getStateTree()["onoff_step" + juce::String (i)], juce::var (1));

    row.getToggle (1).setToggleState (false, juce::sendNotificationSync);
    row.writeState();
    EXPECT_TRUE (row.getStateTree()["onoff_step2"].isInt());
    EXPECT_EQ ((int) row.getStateTree()["onoff_step2"], 0);

    juce::ValueTree tree ("steponoff");
    const juce::var values[] = { 0, "0", std::nan (""), 2, -1, "abc", "inf" }; // steps 1..7; step 8 on is missing

    for (int i = 0; i < 16; ++i)
        row.getToggle (i).setToggleState (false, juce::sendNotificationSync);

    for (size_t i = 0; i < std::size (values); ++i)
        tree.setProperty ("onoff_step" + juce::String ((int) i + 1), values[i], nullptr);

    row.readState (tree);
    auto expected = std::vector<bool> (16, true);
    expected[0] = expected[1] = false;
    EXPECT_EQ (states(), expected);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_on3"), 1.0f);

    // A preset without this child changes no toggle; the next writeState starts from a fresh tree.
    row.readState (juce::ValueTree());
    EXPECT_EQ (states(), expected);
    row.writeState();
    EXPECT_EQ (row.getStateTree()["onoff_step1"], juce::var (0));
}

TEST_F (LockFixture, TheLockTreeStoresBoolsAndReadsUnusableFlagsAsUnlocked)
{
    row.getToggle (2).setToggleState (true, juce::sendNotificationSync);
    row.writeState();
    EXPECT_TRUE (row.getStateTree()["lock_step3"].isBool());
    EXPECT_TRUE ((bool) row.getStateTree()["lock_step3"]);
    EXPECT_TRUE (row.getStateTree()["lock_step4"].isBool());

    // Through XML, as a file carries it; then a tree missing step 3 and holding junk for 4 and 5.
    KovaStepLfo_LockButtonPanel other;
    other.readState (juce::ValueTree::fromXml (*row.getStateTree().createXml()));
    EXPECT_TRUE (other.getLockFlags()[2]);

    juce::ValueTree tree ("steplock");
    tree.setProperty ("lock_step1", true, nullptr);
    tree.setProperty ("lock_step4", std::nan (""), nullptr);
    tree.setProperty ("lock_step5", 7, nullptr);
    other.readState (tree);
    auto expected = KovaStepLfo_LockButtonPanel::LockFlags {};
    expected[0] = true;
    EXPECT_EQ (other.getLockFlags(), expected);
}

/*
 * Checks the editor's bottom bar: where it puts its icon and tooltip line for a given size, and
 * which text the line shows for the component it is asked about. The text depends on the component
 * being a tooltip client and on no modal component blocking it.
 */
#include "../kit/KitFixture.h"

#include "gui/editor/KovaStrata2_BottomPanel.h"

namespace
{
    using BottomBar = KitFixture;

    struct WithTooltip : public juce::Component,
                         public juce::SettableTooltipClient
    {
    };
}

TEST_F (BottomBar, PlacesTheIconAndTheLine)
{
    KovaStrata2_BottomPanel bar;
    bar.setSize (1140, 20);
    EXPECT_EQ (bar.getIconArea(), juce::Rectangle<int> (2, 2, 16, 16));
    EXPECT_EQ (bar.getTooltipArea(), juce::Rectangle<int> (29, 2, 775, 16));
    EXPECT_EQ (bar.getTooltipLine().getName(), "tooltip");

    bar.setSize (0, 0);
    // With no room at all the icon area must come out empty.
    EXPECT_TRUE (bar.getIconArea().isEmpty());
}

TEST_F (BottomBar, ReadsTheTooltipOfAClientThatNoModalComponentBlocks)
{
    KovaStrata2_BottomPanel bar;
    auto& line = bar.getTooltipLine();

    juce::Component parent;
    WithTooltip control;
    juce::Component plain;
    parent.addAndMakeVisible (control);
    parent.addAndMakeVisible (plain);
    control.setTooltip ("Sets the gate");

    EXPECT_EQ (line.getTooltipTextFor (&control), "Sets the gate");
    EXPECT_EQ (line.getTooltipTextFor (&plain), "");
    EXPECT_EQ (line.getTooltipTextFor (nullptr), "");

    // A modal component elsewhere blocks the control.
    juce::Component modal;
    // The control is not inside the modal component, so JUCE counts it as blocked. Ending the
    // modal state is completed through the message queue, hence the dispatch before the last
    // check.
    modal.enterModalState (false);
    EXPECT_EQ (line.getTooltipTextFor (&control), "");
    modal.exitModalState (0);
    dispatchPendingMessages();
    EXPECT_EQ (line.getTooltipTextFor (&control), "Sets the gate");
}

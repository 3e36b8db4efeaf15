/*
 * Checks how a clicked control is matched to a learnable ID and what the learn menu offers for
 * such an ID. A plain handler is enough for both, without a processor or an editor.
 */
#include <gtest/gtest.h>

#include "core/KovaMidiLearnHandler.h"
#include "gui/editor/MidiLearnMenu.h"

namespace
{
struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
    bool separator;
};

// Copies the top-level entries into plain values, so that the test can index them after the
// iterator is gone.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isEnabled, item.isSeparator });
    }

    return items;
}
} // namespace

TEST (MidiLearnMenu, AClickFindsTheLearnableIdOfTheControlOrItsParent)
{
    const KovaMidiLearnHandler handler;
    juce::Component group, knob, orphan;
    group.setComponentID ("mod1_lfo_rate");
    group.addChildComponent (knob);

    knob.setComponentID ("inner_knob");
    EXPECT_EQ (MidiLearnMenu::findLearnableId (handler, &knob), "mod1_lfo_rate");

    // A learnable ID of the control's own wins, although the parent's is still learnable too.
    knob.setComponentID ("cscale_b3");
    EXPECT_EQ (MidiLearnMenu::findLearnableId (handler, &knob), "cscale_b3");

    // With no match on the control or its parent the result is an empty string, as it is for a
    // control without a parent and for null.
    group.setComponentID ("not_learnable");
    knob.setComponentID ("inner_knob");
    EXPECT_EQ (MidiLearnMenu::findLearnableId (handler, &knob), "");

    orphan.setComponentID ("inner_knob");
    EXPECT_EQ (MidiLearnMenu::findLearnableId (handler, &orphan), "");
    EXPECT_EQ (MidiLearnMenu::findLearnableId (handler, nullptr), "");
}

TEST (MidiLearnMenu, MenuOffersLearnAndUnlearnAndShowsNoAssignment)
{
    const KovaMidiLearnHandler handler;
    const auto items = itemsOf (MidiLearnMenu::createLearnMenu (handler, "mod1_lfo_rate"));

    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Midi Learn");
    EXPECT_TRUE (items[0].enabled);
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "Midi UnLearn");
    EXPECT_TRUE (items[1].enabled);
    EXPECT_TRUE (items[2].separator);
    // A disabled line that just informs; its dashes match the -1 that getAssignedCc gives below.
    EXPECT_EQ (items[3].id, 3);
    EXPECT_EQ (items[3].text, "Assigned CC: ---");
    EXPECT_FALSE (items[3].enabled);

    EXPECT_EQ (handler.getAssignedCc ("mod1_lfo_rate"), -1);
    // The empty ID is what findLearnableId returns for no match, so the handler has to accept it.
    EXPECT_EQ (handler.getAssignedCc (""), -1);
}

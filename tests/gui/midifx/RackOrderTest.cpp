/*
 * Checks that the rack of MIDI effect units and its order text, the midifx_order property, follow
 * each other. The table-driven test writes a text, has the rack read it and compares the units,
 * the slots and the text left afterwards. The other tests start from rack operations, the lock
 * property or a state restore and look at the text, the engine's active order or a unit's own
 * state. Effects that arrive through the message loop are polled for, not checked at once.
 */
#include "RackFixture.h"

namespace
{
struct OrderCase
{
    const char* name;
    juce::String text;
    // Type and minimised flag, in rack order. A token's first digit is the type plus one, so 41
    // gives { 3, true } and 20 gives { 1, false }.
    std::vector<std::pair<int, bool>> units;
    juce::String writtenBack; // the text afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase.
void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }

struct RackOrderTextTest : public RackFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P (RackOrderTextTest, ReadsTheRackFromTheText)
{
    const auto& c = GetParam();
    processor.getMidiFxTree().setProperty ("midifx_order", c.text, nullptr);
    rack().readOrderText();

    std::vector<std::pair<int, bool>> shown;

    for (auto* unit : rack().getUnits())
    {
        shown.emplace_back (unit->unitType, unit->isMinimised());
        EXPECT_EQ (unit->getParentComponent(), &rack());
    }

    EXPECT_EQ (shown, c.units);
    // There is one slot more than there are units, so an emptied rack still has one.
    EXPECT_EQ (rack().getNumSlots(), (int) shown.size() + 1);
    EXPECT_EQ (orderText(), c.writtenBack);
}

// An empty text leaves the three starting units alone, whereas the bare prefix clears them. An
// empty token counts as 0 and yields type 0. Cutting the prefix's seven characters off "20 10 40"
// leaves "0", which agrees with the single type 0 unit expected there. Only the repeated type
// changes the text.
INSTANTIATE_TEST_SUITE_P (
    Texts, RackOrderTextTest,
    ::testing::Values (
        OrderCase { "Default", "MIDIFX:20 10 40", { { 1, false }, { 0, false }, { 3, false } }, "MIDIFX:20 10 40" },
        OrderCase { "EmptyKeepsTheUnits", "", { { 1, false }, { 0, false }, { 3, false } }, "" },
        OrderCase { "PrefixOnlyEmptiesTheRack", "MIDIFX:", {}, "MIDIFX:" },
        OrderCase { "DoubleSpaceIsAnOctave", "MIDIFX:20  40", { { 1, false }, { 0, false }, { 3, false } }, "MIDIFX:20  40" },
        OrderCase { "UnplaceableTypesSkipped", "MIDIFX:30 40", { { 3, false } }, "MIDIFX:30 40" },
        OrderCase { "WithoutPrefix", "20 10 40", { { 0, false } }, "20 10 40" },
        OrderCase { "MinimisedDigit", "MIDIFX:11", { { 0, true } }, "MIDIFX:11" },
        OrderCase { "DigitAboveOne", "MIDIFX:12", { { 0, true } }, "MIDIFX:12" },
        OrderCase { "NegativeDigit", "MIDIFX:-11", { { 0, false } }, "MIDIFX:-11" },
        OrderCase { "PlusSign", "MIDIFX:+41 +20", { { 3, true }, { 1, false } }, "MIDIFX:+41 +20" },
        OrderCase { "TypeNamedTwiceKeepsTheFirst", "MIDIFX:41 20 40", { { 3, true }, { 1, false } }, "MIDIFX:41 20" },
        OrderCase { "ShortText", "MIDI", {}, "MIDI" }));

TEST_F (RackFixture, OperationsRewriteTheText)
{
    auto& r = rack();
    r.insertUnit (0, 0); // already there
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");

    r.moveUnit (1, 3); // Transpose dropped on Scale, to its right
    EXPECT_EQ (orderText(), "MIDIFX:10 40 20");
    r.moveUnit (1, 0); // back onto Octave, to its left
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");

    r.setAllUnitsMinimised (true);
    EXPECT_EQ (orderText(), "MIDIFX:21 11 41");
    r.setAllUnitsMinimised (false);

    for (const auto type : { 0, 1, 3 })
        r.removeUnit (type);

    // Removing the last unit leaves an empty text, not the bare prefix.
    EXPECT_EQ (orderText(), "");
    EXPECT_EQ (r.getNumSlots(), 1);
    r.setAllUnitsMinimised (true);
    EXPECT_EQ (orderText(), "");

    r.insertUnit (3, 5); // beyond the end: appended
    r.insertUnit (0, 0);
    EXPECT_EQ (orderText(), "MIDIFX:10 40");
}

TEST_F (RackFixture, AnEmptiedRackRunsNoEffect)
{
    for (const auto type : { 0, 1, 3 })
        rack().removeUnit (type);

    // The processor takes the text from the state and hands it to the engine's next block.
    auto& engineRack = processor.getEngine().getRack();
    // The block is rendered inside the condition because the message loop and the audio block both
    // have to run before the engine shows the new order.
    EXPECT_TRUE (runMessageLoopUntil ([&]
    {
        host.processBlock (512);
        return engineRack.getActiveOrder().length == 0;
    }));

    rack().insertUnit (3, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&]
    {
        host.processBlock (512);
        return engineRack.getActiveOrder().length == 1;
    }));
}

TEST_F (RackFixture, RemovingAUnitResetsIt)
{
    setParam ("fx_oct", 2.0f);
    auto& oct = rack().getOctUnit();
    oct.getMinimiseButton().setToggleState (true, juce::dontSendNotification);
    // The unit object survives its removal, so the reference stays usable below; it only loses its
    // parent.
    rack().removeUnit (0);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return param ("fx_oct") == 0.0f; })); // sliders notify asynchronously
    EXPECT_FALSE (oct.isMinimised());
    EXPECT_EQ (oct.getParentComponent(), nullptr);
}

TEST_F (RackFixture, ResetAndLockFollowTheLockProperty)
{
    rack().removeUnit (3);
    processor.getMidiFxTree().setProperty ("midifx_lock", 1, nullptr);
    mainPanel().resetRackUnlessLocked();
    EXPECT_EQ (orderText(), "MIDIFX:20 10");

    processor.getMidiFxTree().setProperty ("midifx_lock", 0, nullptr);
    mainPanel().resetRackUnlessLocked();
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");

    // triggerClick() only posts the click, so the lock changes once the message loop runs.
    window().getLockButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return window().getRackLock() == 1; }));
}

TEST_F (RackFixture, AStateRestoreRereadsTheRack)
{
    processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:40", nullptr);
    processor.getMidiFxTree().setProperty ("midifx_scalelabel", "Dorian", nullptr);
    mainPanel().refreshAfterStateRestore();

    ASSERT_EQ (rack().getUnits().size(), 1);
    EXPECT_EQ (rack().getScaleUnit().getTitleLabel().getText(), "Dorian");
}
} // namespace

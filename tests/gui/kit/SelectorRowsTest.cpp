/*
 * Checks rows of buttons that stand for the values of one parameter: their layout, the button lit
 * after a change, and the value a click writes. Neither direction is immediate. A changed
 * parameter lights its button while the message loop runs, so the tests run it until that happens;
 * a click is posted and needs the queue dispatched before the parameter is read.
 */
#include "KitFixture.h"

#include "gui/kit/controls/SelectorRows.h"
#include "support/MessageLoop.h"

namespace
{
    // A missing component gives an empty rectangle, so a row without a knob pair matches the empty
    // one in its case.
    juce::Rectangle<int> boundsOf (juce::Component* c) { return c != nullptr ? c->getBounds() : juce::Rectangle<int>(); }

    // Returns the lowest lit index, or -1 when no button is lit.
    int litButton (SelectorRowBase& row)
    {
        for (int i = 0; i < row.getNumButtons(); ++i)
            if (row.getButton (i)->getToggleState())
                return i;

        return -1;
    }
}

TEST_F (KitFixture, SelectorRowLayouts)
{
    struct Case
    {
        // A factory, because the rows are of different classes and each case needs a fresh one.
        std::function<std::unique_ptr<SelectorRowBase>()> make;
        int w, h;
        std::vector<juce::Rectangle<int>> buttons;
        juce::Rectangle<int> pair;
    };

    // In the first case the columns start at 3 and are 53 wide, giving 3, 56 and 109; the second
    // line starts at 2 + 23 = 25.
    const Case cases[] = {
        { [] { return std::make_unique<SeqDirButton>(); }, 200, 50,
          { { 3, 2, 53, 23 }, { 56, 2, 53, 23 }, { 109, 2, 53, 23 }, { 3, 25, 53, 23 }, { 56, 25, 53, 23 }, { 109, 25, 53, 23 } },
          { 168, 2, 30, 46 } },
        { [] { return std::make_unique<DarkSeqDirTpButton>(); }, 200, 30,
          { { 3, 1, 46, 28 }, { 49, 1, 46, 28 }, { 95, 1, 46, 28 } }, { 149, 2, 50, 26 } },
        { [] { return std::make_unique<GlobalStepButton>(); }, 80, 40, { { 1, 1, 78, 19 }, { 1, 20, 78, 19 } }, {} },
    };

    for (const auto& c : cases)
    {
        auto row = c.make();
        row->setSize (c.w, c.h);
        // Must hold before the loop, which indexes the expected bounds by the row's own count.
        ASSERT_EQ ((size_t) row->getNumButtons(), c.buttons.size());

        for (int i = 0; i < row->getNumButtons(); ++i)
            EXPECT_EQ (boundsOf (row->getButton (i)), c.buttons[(size_t) i]) << c.w << "x" << c.h << " button " << i;

        EXPECT_EQ (boundsOf (row->getModKnobs()), c.pair) << c.w << "x" << c.h;
    }
}

TEST_F (KitFixture, SelectorRowsFollowTheirParameters)
{
    // Set before the row is attached, since the first check is about the value found at that
    // moment.
    setParam ("seq_dir", 0.0f);
    SeqDirButton dir;
    dir.attachSelectorRow (state, "seq_dir");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! dir.isTimerRunning (0); })); // no update pending
    dispatchPendingMessages();
    EXPECT_EQ (litButton (dir), -1); // a parameter at 0 when attached lights nothing

    setParam ("seq_dir", 2.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return litButton (dir) == 2; }));
    EXPECT_EQ (dir.getButton (2)->getButtonText(), "><1");

    KnobRangeButton range;
    range.attachSelectorRow (state, "darkseq_knobrng");
    setParam ("darkseq_knobrng", 3.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return litButton (range) == 3; }));
    EXPECT_EQ (range.getButton (3)->getButtonText(), "4oct");
    EXPECT_EQ (range.getSelectedIndex(), 3);
}

TEST_F (KitFixture, AClickWritesTheButtonIndex)
{
    SeqDirButton dir;
    dir.setSize (200, 50);
    dir.attachSelectorRow (state, "seq_dir");
    auto* r1 = dir.getButton (4);
    // Index 4 is the middle button of the second line, as each line holds three.
    ASSERT_EQ (r1->getButtonText(), "R1");

    r1->triggerClick();
    dispatchPendingMessages(); // the click arrives as a posted message
    EXPECT_EQ (param ("seq_dir"), 4.0f);
    EXPECT_EQ (dir.getSelectedIndex(), 4);

    // In row-octave mode the texts change, the indices written do not.
    DarkSeqDirTpButton octave;
    octave.buildDarkSeqDirTpButton (false);
    octave.attachSelectorRow (state, "seq_dir");
    EXPECT_EQ (octave.getButton (2)->getButtonText(), "+1");
    EXPECT_EQ (octave.getButton (2)->getTooltip(), "Sets the row octave +/- 1octave");
    // The parameter still stands at 4 from the first click, so a 1 shows that this click was
    // written.
    octave.getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_dir"), 1.0f);
}

/*
 * Pins down the pixel layout of six effect units at fixed sizes. One table lists the expected
 * rectangle for each component, converted into its unit's coordinates, and further checks cover
 * the painted plates and the drag range. A second test sets units to minimised before resizing
 * them, because the toggle has to be in place when the layout runs. There, four units end up with
 * an empty plate, while the note echo keeps its previous layout.
 */
#include "RackFixture.h"

namespace
{
using Rect = juce::Rectangle<int>;

/** A component's bounds relative to the unit that holds it. */
Rect within (juce::Component& unit, juce::Component& c)
{
    // The bounds are relative to the direct parent, so the parent is named as their source. This
    // lets the table list nested parts: the keyboard sits at (37, 161) and its first key at (1, 1)
    // inside it, which gives (38, 162) in the unit.
    return unit.getLocalArea (c.getParentComponent(), c.getBounds());
}

TEST_F (RackFixture, TheSixUnplacedUnitsLayOutAsTheirWorkedExamples)
{
    auto& r = rack();
    auto& velo = r.getVeloUnit();
    auto& chance = r.getChanceUnit();
    auto& ctrl = r.getMidiCtrlUnit();
    auto& harm = r.getHarmonizerUnit();
    auto& cc = r.getCcUnit();
    auto& echo = r.getNoteEchoUnit();

    for (auto* unit : std::initializer_list<juce::Component*> { &velo, &chance, &ctrl, &harm, &cc })
        unit->setBounds (0, 0, 400, 200);

    // The note echo is laid out 20 pixels lower than the other five, and its numbers below hold
    // for that height only.
    echo.setBounds (0, 0, 400, 180);
    auto& steps = echo.getStepArea();

    // Each row holds the unit, the component and its rectangle in the unit. Repeated parts keep an
    // even pitch that can be used to check a changed number: the harmonizer rows are (164 - 9) / 5
    // = 31 apart, the controller rows 121, and the echo steps (346 - 38) / 7 = 44, being 43 wide
    // with one pixel between them. Keyboard keys overlap on purpose: key 0 ends at x = 87, while
    // key 1 starts at 70. The two delay knobs share one rectangle.
    const std::vector<std::tuple<juce::Component*, juce::Component*, Rect>> expected {
        { &velo, &velo.getShapePanel(), { 27, 6, 188, 188 } },
        { &velo, &velo.getRndLabel(), { 219, 52, 42, 25 } },
        { &velo, &velo.getRndBox(), { 274, 52, 120, 25 } },
        { &velo, &velo.getRangeLabel(), { 219, 97, 177, 21 } },
        { &velo, &velo.getRangeLabel (0), { 219, 131, 42, 25 } },
        { &velo, &velo.getRangeBox (0), { 274, 131, 120, 25 } },
        { &velo, &velo.getRangeLabel (1), { 219, 166, 42, 25 } },
        { &velo, &velo.getRangeBox (1), { 274, 166, 120, 25 } },
        { &chance, &chance.getChanceLabel(), { 44, 9, 98, 24 } },
        { &chance, &chance.getChanceBox(), { 156, 9, 226, 24 } },
        { &chance, &chance.getPitchRangeLabel(), { 45, 51, 336, 18 } },
        { &chance, &chance.getRangeLabel (0), { 44, 78, 98, 24 } },
        { &chance, &chance.getRangeBox (0), { 156, 78, 226, 24 } },
        { &chance, &chance.getRangeLabel (1), { 44, 108, 98, 24 } },
        { &chance, &chance.getRangeBox (1), { 156, 108, 226, 24 } },
        { &chance, &chance.getTargetKeysLabel(), { 37, 139, 352, 18 } },
        { &chance, &chance.getKeyboard(), { 37, 161, 352, 32 } },
        { &chance, &chance.getKeyboard().getKey (0), { 38, 162, 49, 30 } },
        { &chance, &chance.getKeyboard().getKey (1), { 70, 162, 35, 19 } },
        { &chance, &chance.getKeyboard().getKey (11), { 338, 162, 49, 30 } },
        { &ctrl, &ctrl.getRow (0), { 42, 17, 99, 166 } },
        { &ctrl, &ctrl.getRow (1), { 163, 17, 99, 166 } },
        { &ctrl, &ctrl.getRow (2), { 284, 17, 99, 166 } },
        { &ctrl, &ctrl.getRow (0).getKnob(), { 42, 17, 99, 100 } },
        { &ctrl, &ctrl.getRow (0).getRangeBox(), { 43, 128, 97, 22 } },
        { &ctrl, &ctrl.getRow (0).getMinBox(), { 43, 159, 97, 23 } },
        { &ctrl, &ctrl.getRow (1).getRangeBox(), { 164, 128, 97, 22 } },
        { &harm, &harm.getRow (0), { 36, 9, 354, 26 } },
        { &harm, &harm.getRow (5), { 36, 164, 354, 26 } },
        { &harm, &harm.getRow (0).getIndexLabel(), { 38, 9, 22, 26 } },
        { &harm, &harm.getRow (0).getLabel (0), { 61, 9, 24, 26 } },
        { &harm, &harm.getRow (0).getPitchBox(), { 85, 9, 139, 26 } },
        { &harm, &harm.getRow (0).getLabel (1), { 226, 9, 24, 26 } },
        { &harm, &harm.getRow (0).getRatioBox(), { 250, 9, 139, 26 } },
        { &cc, &cc.getPageBar(), { 63, 2, 300, 21 } },
        { &cc, &cc.getPageBar().getButton (0), { 67, 3, 146, 19 } },
        { &cc, &cc.getPageBar().getButton (1), { 213, 3, 146, 19 } },
        { &cc, &cc.getTabs(), { 28, 26, 370, 165 } },
        { &cc, &cc.getControl (0), { 36, 27, 83, 163 } },
        { &cc, &cc.getControl (3), { 306, 27, 83, 163 } },
        { &cc, &cc.getControl (0).getKnob(), { 36, 27, 83, 92 } },
        { &cc, &cc.getControl (0).getTargetBox(), { 36, 120, 83, 22 } },
        { &cc, &cc.getControl (0).getRangeBox(), { 36, 146, 83, 20 } },
        { &cc, &cc.getControl (0).getMinBox(), { 36, 170, 83, 20 } },
        { &echo, &steps, { 31, 7, 361, 103 } },
        { &echo, &steps.getVelocityRow(), { 33, 9, 357, 57 } },
        { &echo, &steps.getOnOffRow(), { 33, 71, 357, 11 } },
        { &echo, &steps.getShiftRow(), { 33, 86, 357, 18 } },
        { &echo, &steps.getVelocityRow().getBar (0), { 38, 9, 43, 57 } },
        { &echo, &steps.getOnOffRow().getToggle (7), { 346, 71, 43, 11 } },
        { &echo, &steps.getShiftRow().getKnob (1), { 82, 86, 43, 18 } },
        { &echo, &echo.getLabel (0), { 69, 121, 58, 17 } },
        { &echo, &echo.getLabel (3), { 306, 121, 58, 17 } },
        { &echo, &echo.getSyncedDelayKnob(), { 69, 144, 58, 22 } },
        { &echo, &echo.getFreeDelayKnob(), { 69, 144, 58, 22 } },
        { &echo, &echo.getOffsetKnob(), { 148, 144, 58, 22 } },
        { &echo, &echo.getRepeatKnob(), { 227, 144, 58, 22 } },
        { &echo, &echo.getPitchKnob(), { 306, 144, 58, 22 } },
        { &echo, &echo.getSyncToggle(), { 43, 144, 22, 22 } },
    };

    for (const auto& [unit, component, rect] : expected)
        EXPECT_EQ (within (*unit, *component), rect) << component->getName() << " in " << unit->getName();

    // Relative to the row at x = 33, the first bar starts at 38 - 33 = 5 and the last one ends at
    // 389 - 33 = 356. The drag range stays one pixel inside both ends.
    EXPECT_EQ (steps.getVelocityRow().getDragXRange(), juce::Range<int> (6, 355));

    // Relaying out moves nothing: the range label keeps its full row.
    velo.resized();
    // The layout was called directly, because setBounds with an unchanged size would not have run
    // it again.
    EXPECT_EQ (velo.getRangeLabel().getBounds(), Rect (219, 97, 177, 21));

    const auto frames = [] (const juce::Path& p) { return p.getBounds(); };
    const auto plate = frames (harm.getPlatePath());
    // The plate reaches equally far past the rows on both sides: they span 36 to 390 and the plate
    // 33.48 to 392.52, so 2.52 pixels each way.
    EXPECT_NEAR (plate.getX(), 33.48f, 0.001f);
    EXPECT_NEAR (plate.getY(), 3.0f, 0.001f);
    EXPECT_NEAR (plate.getWidth(), 359.04f, 0.001f);
    EXPECT_NEAR (plate.getHeight(), 194.0f, 0.001f);
    EXPECT_EQ (frames (velo.getPlatePath()), juce::Rectangle<float> (215.0f, 46.0f, 179.0f, 157.0f));
    EXPECT_NEAR (frames (ctrl.getPlatePath()).getX(), 36.06f, 0.01f);
    EXPECT_NEAR (frames (ctrl.getPlatePath()).getHeight(), 190.9f, 0.01f);
    // The painted body ends at 114.906 + 57.894 = 172.8, which is 0.96 of the unit's height of
    // 180, below the knobs that end at 166.
    EXPECT_NEAR (echo.getBodyPaintArea().getY(), 114.906f, 0.001f);
    EXPECT_NEAR (echo.getBodyPaintArea().getHeight(), 57.894f, 0.001f);
}

TEST_F (RackFixture, MinimisedUnitsLayOutNothingOfTheirOwn)
{
    auto& r = rack();

    for (auto* unit : std::initializer_list<KovaMidiFxPanelBase*> { &r.getVeloUnit(), &r.getChanceUnit(), &r.getMidiCtrlUnit(),
                                                                    &r.getHarmonizerUnit() })
    {
        // The toggle is set without a notification, so no listener reacts to it and the setBounds
        // call that follows is what runs the minimised layout.
        unit->getMinimiseButton().setToggleState (true, juce::dontSendNotification);
        unit->setBounds (0, 0, 20, 160);
    }

    EXPECT_TRUE (r.getVeloUnit().getPlatePath().isEmpty());
    EXPECT_TRUE (r.getChanceUnit().getPlatePath().isEmpty());
    EXPECT_TRUE (r.getMidiCtrlUnit().getPlatePath().isEmpty());
    EXPECT_TRUE (r.getHarmonizerUnit().getPlatePath().isEmpty());

    // The note echo keeps what its last full layout gave it.
    auto& echo = r.getNoteEchoUnit();
    echo.setBounds (0, 0, 400, 180);
    echo.getMinimiseButton().setToggleState (true, juce::dontSendNotification);
    echo.setBounds (0, 0, 20, 160);
    // These are the step area's bounds from the 400 x 180 layout, although the unit is now 20
    // wide. A minimised layout must not shrink them.
    EXPECT_EQ (echo.getStepArea().getBounds(), Rect (31, 7, 361, 103));
}
}

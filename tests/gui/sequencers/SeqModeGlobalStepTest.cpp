/*
 * Opens the editor, finds the sequencer mode panel and checks that two host parameters, one for
 * velocity and one for gate, switch the matching step rows and knobs on and off. The state is read
 * back as a string of six flags, so one comparison covers two step panels and four Euclid tracks
 * at once.
 */
#include "SeqPanelFixture.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"

TEST_F (KitFixture, TheGlobalStepSwitchesEnableTheStepRowsAndKnobs)
{
    auto editor = openEditor();
    auto* seqMode = findChild<KovaQuilt2_SeqModeMainPanel> (*editor);
    ASSERT_NE (seqMode, nullptr);

    // Held off screen and attached.
    EXPECT_EQ (seqMode->getM5816Panel().getParentComponent(), nullptr);
    EXPECT_EQ (seqMode->getDarkPanel().getParentComponent(), nullptr);
    EXPECT_EQ (seqMode->getEuclidPanel().getParentComponent(), nullptr);
    EXPECT_EQ (seqMode->getSequencerTabs().getNumTabs(), 1);
    setParam ("darkseq_knobrng", 2.0f);
    EXPECT_EQ (seqMode->getDarkPanel().getKnobRange(), 2);

    // The flags are, in order, the M5816 row, the Step16 row and Euclid tracks 0 to 3. Zero picks
    // velocity and any other value gate, so "000000" means that all six are disabled.
    const auto enabled = [seqMode] (int which)
    {
        auto& m5816 = which == 0 ? seqMode->getM5816Panel().veloRow : seqMode->getM5816Panel().gateRow;
        auto& step16 = which == 0 ? seqMode->getStep16Panel().veloRow : seqMode->getStep16Panel().gateRow;
        const auto knob = which == 0 ? EuclidSeq_TrkCtrlPanel::veloKnob : EuclidSeq_TrkCtrlPanel::gateKnob;
        std::string s;
        s += m5816.isEnabled() ? '1' : '0';
        s += step16.isEnabled() ? '1' : '0';

        for (int t = 0; t < 4; ++t)
            s += seqMode->getEuclidPanel().getTrack (t).getKnob (knob).isEnabled() ? '1' : '0';

        return s;
    };

    EXPECT_EQ (enabled (0), "000000");
    EXPECT_EQ (enabled (1), "000000");

    setParam ("seqctrl_velo_globalstep", 1.0f);
    EXPECT_EQ (enabled (0), "111111");
    EXPECT_EQ (enabled (1), "000000");

    setParam ("seqctrl_gate_globalstep", 1.0f);
    // Gate is already on when velocity goes off, which shows that neither switch disturbs the
    // other's controls.
    setParam ("seqctrl_velo_globalstep", 0.0f);
    EXPECT_EQ (enabled (0), "000000");
    EXPECT_EQ (enabled (1), "111111");
}

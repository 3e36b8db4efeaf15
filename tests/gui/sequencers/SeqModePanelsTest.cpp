/*
 * Opens the editor while capturing the error stream, then checks that the panels and control
 * strips outside the single tab exist and are bound to parameters although they have no parent.
 */
#include "SeqPanelFixture.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

TEST_F (KitFixture, TheFurtherPanelsAndStripsAreHeldOffScreen)
{
    EXPECT_EQ (processor.getParameters().size(), 390);

    // Declared outside the lambda so that the editor outlives the capture and can be inspected
    // below.
    OpenEditor editor;
    const auto output = errorOutputOf ([&] { editor = openEditor(); });
    EXPECT_FALSE (reportsAssertion (output)) << output;

    auto* seqMode = findChild<KovaQuilt2_SeqModeMainPanel> (*editor);
    ASSERT_NE (seqMode, nullptr);

    // Only the Hexa panel shows.
    EXPECT_EQ (seqMode->getSequencerTabs().getNumTabs(), 1);
    EXPECT_EQ (seqMode->getAcidPanel().getParentComponent(), nullptr);
    EXPECT_EQ (seqMode->getStep16Panel().getParentComponent(), nullptr);
    EXPECT_TRUE (seqMode->getAcidPanel().getBounds().isEmpty());
    EXPECT_EQ (seqMode->getCtrlPanel().getTabs().getNumTabs(), 1);

    for (auto* strip : seqMode->getCtrlPanel().getFurtherStrips())
    {
        EXPECT_EQ (strip->getParentComponent(), nullptr);
        EXPECT_FALSE (strip->isShowing());
    }

    // The strips are bound: the host's change reaches them.
    setParam ("seq_velo", 0.25f);
    EXPECT_FLOAT_EQ ((float) seqMode->getCtrlPanel().getFurtherStrips()[3]->getKnob ("Velo").getMainKnob().getValue(), 0.25f);
    // Counted again to show that opening the editor and binding the strips added no parameters.
    EXPECT_EQ (processor.getParameters().size(), 390);
}

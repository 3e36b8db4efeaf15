/*
 * Sets up the chainer's step boxes, ties each to its own parameter, and places them on the cells
 * in cellRects.
 */
#include "KovaQuilt2_ChainerStepPanel.h"

#include "gui/editor/TabPanelBuildingBlocks.h"

KovaQuilt2_ChainerStepPanel::KovaQuilt2_ChainerStepPanel()
{
    for (auto& box : stepBoxes)
        setUpPanelStepBox (*this, box, stepBoxLaf.get(), "ChainerStep");

    setOpaque (true);
}

KovaQuilt2_ChainerStepPanel::~KovaQuilt2_ChainerStepPanel()
{
    // The attachments refer to the boxes, so they are released while the boxes still exist.
    attachments.clear();

    for (auto& box : stepBoxes)
        box.setLookAndFeel (nullptr);
}

void KovaQuilt2_ChainerStepPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Parameter names count from 1: box 0 belongs to "snapshot_chainer_step1".
    for (int i = 0; i < numSteps; ++i)
        attachments.push_back (std::make_unique<KovaSliderAttachment> (
            state, "snapshot_chainer_step" + juce::String (i + 1), stepBoxes[(size_t) i]));
}

void KovaQuilt2_ChainerStepPanel::setActiveSteps (int lastStep)
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& box = stepBoxes[(size_t) i];
        // lastStep is a 0-based index and included: 3 enables four boxes, -1 disables all.
        const auto enable = i <= lastStep;

        if (box.isEnabled() != enable)
            box.setEnabled (enable);
    }
}

void KovaQuilt2_ChainerStepPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_ChainerStepPanel::resized()
{
    // Boxes without a cell keep their previous bounds.
    for (int i = 0; i < cellRects.size() && i < numSteps; ++i)
        stepBoxes[(size_t) i].setBounds (cellRects[i]);
}

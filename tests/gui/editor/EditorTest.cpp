/*
 * Opens the editor through the processor as a host does and checks the link between the two: the
 * size, the active editor's lifetime, and the data handed to the panels. The harness owns the
 * processor, and the editor must be deleted before the harness goes away.
 */
#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "harness/PluginWithEditor.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

namespace
{
    struct EditorFixture : public ::testing::Test
    {
        // Declared before the processor reference, which is bound to an object inside it; members
        // are initialised in this order.
        HostHarness host { 48000.0, 512, pluginWithEditor() };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    };
}

/** The host opens the window as it would: through createEditorIfNeeded, which keeps it as the
    active editor until it is deleted. */
TEST_F (EditorFixture, OpensAtItsSizeAsTheActiveEditor)
{
    OpenEditor editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    // A second request while the window is open returns the same editor instead of building
    // another.
    EXPECT_EQ (processor.createEditorIfNeeded(), editor.get());
    EXPECT_EQ (editor->getWidth(), 1140);
    EXPECT_EQ (editor->getHeight(), 650);

    // Drawn off screen: a bare X server (xvfb) lacks the window-manager atoms JUCE's windows use.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (image.getBounds(), editor->getLocalBounds());

    // A restore posts command 1 to the open editor.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // Delivers the posted command while the editor still exists, so its handler runs within the
    // test.
    dispatchPendingMessages();

    editor.reset();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST_F (EditorFixture, ReceivesTheRecordsItsPanelsWorkOn)
{
    OpenEditor editor (processor.createEditorIfNeeded());
    auto* ours = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);

    const auto& r = ours->getRecords();
    // Addresses are compared, not values: the panels must work on the processor's own records,
    // since edits to a copy would never reach it.
    EXPECT_EQ (r.lfo, &processor.lfoParams[0]);
    EXPECT_EQ (r.probLfo, &processor.probLfoParams[0]);
    EXPECT_EQ (r.stepLfo, &processor.stepLfoParams[0]);
    EXPECT_EQ (r.mpeEnv, &processor.mpeEnvParams[0]);
    EXPECT_EQ (r.sah, &processor.sahParams[0]);
    EXPECT_EQ (r.modDisplay, &processor.modDisplayValues);

    // Listed in the order of getEffectModels, because the loop pairs the two by index.
    const std::array<const MidiFxDataModelBase*, 10> effects { r.oct, r.harmonizer, r.cc, r.midiCtrl, r.noteChance,
                                                              r.noteEcho, r.scale, r.transp, r.velo, r.midiRec };
    const auto models = processor.getEffectModels();

    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_EQ (effects[i], models[i]) << i;

    EXPECT_EQ (r.euclid, &processor.euclidParams);
}

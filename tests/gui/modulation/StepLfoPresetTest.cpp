#include "ModPresetFixture.h"

#include "gui/modulation/ModPresetHandlerBase.h"

namespace
{
    struct StepLfoPresetFixture : public ModPresetFixture
    {
        StepLfoPresetFixture()
        {
            processor.stepLfoPresetFolder = folder.getFullPathName();
            folder.createDirectory();
            setParam ("mod_unit1_type", 2.0f);
            openUnitWindow();
            waitFor ([this] { return slfo().isVisible(); });
        }

        KovaMod_StepLfoPanel& slfo() { return unitEditor().getStepLfoPanel(); }

        void command (int id)
        {
            slfo().handleMenuResult (id, &slfo());
            dispatchPendingMessages();
        }

        /** Sets the second step's amplitude and wave, as a user would through the host. */
        void setSecondStep (float amplitude, float wave)
        {
            setParam ("mod1_slfo_vl2", amplitude);
            setParam ("mod1_slfo_w2", wave);
            dispatchPendingMessages();
        }
    };
}

// The editor's preset commands reach real files and the clipboard through the shared handler.
TEST_F (StepLfoPresetFixture, SaveListLoadCopyAndPasteGoThroughTheFivePanels)
{
    setSecondStep (0.1f, 7.0f);
    nextChosen = { folder.getChildFile ("Pulse") };
    command (ModPresetHandlerBase::saveAsId);

    const auto file = folder.getChildFile ("Pulse.kovastplfo3");
    const auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "steplfo3");
    EXPECT_EQ (saved->getStringAttribute ("presetname"), "Pulse");
    EXPECT_EQ (saved->getNumChildElements(), 5);
    EXPECT_EQ (slfo().currentPresetPath, file.getFullPathName());

    // The menu lists the file; choosing it brings the steps back.
    setSecondStep (0.9f, 2.0f);
    juce::PopupMenu menu;
    slfo().buildPresetMenu (menu);
    ASSERT_EQ (slfo().presetFileList, juce::StringArray (file.getFullPathName()));
    command (ModPresetHandlerBase::firstPresetId);
    waitFor ([this] { return param ("mod1_slfo_w2") == 7.0f; });
    EXPECT_NEAR (param ("mod1_slfo_vl2"), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ (param ("mod1_slfo_w2"), 7.0f);

    // Copy gives the clipboard form; a paste applies it and takes its name.
    command (ModPresetHandlerBase::copyId);
    const auto copied = juce::parseXML (clipboard);
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->getTagName(), "steplfo");

    setSecondStep (0.5f, 0.0f);
    slfo().presetName = "Other";
    command (ModPresetHandlerBase::pasteId);
    waitFor ([this] { return param ("mod1_slfo_w2") == 7.0f; });
    EXPECT_NEAR (param ("mod1_slfo_vl2"), 0.1f, 1e-6);
    EXPECT_EQ (slfo().presetName.toString(), "Pulse");

    // Text that is not a preset changes nothing.
    clipboard = "<steplfo presetname=";
    setSecondStep (0.3f, 4.0f);
    command (ModPresetHandlerBase::pasteId);
    EXPECT_NEAR (param ("mod1_slfo_vl2"), 0.3f, 1e-6);
    EXPECT_EQ (slfo().presetName.toString(), "Pulse");
}

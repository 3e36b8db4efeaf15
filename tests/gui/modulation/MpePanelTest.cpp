/*
 * Checks the envelope panel of a modulation unit: its layout, its edit buttons, and how its points
 * travel to and from the processor's record. An edit, whether from a button or from the record's
 * randomizeTrigger, first changes the points field and later, after timers, the points tree and
 * table that go into the saved state. A restore runs the other way, from XML into the record and
 * then into the field. Because much of this is asynchronous, the tests wait for a visible result
 * before they read the rest.
 */
#include "ModPanelFixture.h"

#include "modulation/MpeEnvParams.h"

namespace
{
    using Bounds = juce::Rectangle<int>;

    // The accessors look the panel up again on each call instead of keeping references. Those for
    // the panel and the field need a living editor, while record() belongs to the processor and
    // can still be used after the editor has closed.
    struct MpeFixture : public ModPanelFixture
    {
        KovaMod2_MpePanel& mpe() { return unitEditor().getMpePanel(); }
        KovaMPE_EnvPointsControlField& field() { return mpe().getEnvPointsField(); }
        MpeEnvParams& record() { return processor.mpeEnvParams[0]; }

        // Sets type 3 first and then opens the window, so the MPE panel is the one that comes up.
        // The result of the wait is not returned; a panel that fails to appear shows up in the
        // checks of the calling test.
        void openMpeTab()
        {
            setParam ("mod_unit1_type", 3.0f);
            openUnitWindow();
            waitFor ([this] { return mpe().isVisible(); });
        }

        std::unique_ptr<juce::XmlElement> stateXml() { return processor.createStateXml(); }
    };
}

TEST_F (MpeFixture, TheMpeTabLaysOutTheEnvelopeAndItsControls)
{
    openMpeTab();
    auto& env = mpe().getEnvPanel();

    EXPECT_EQ (inEditor (env), Bounds (313, 131, 514, 178));
    EXPECT_EQ (inEditor (env.getPosBar()), Bounds (322, 135, 496, 6));
    EXPECT_EQ (inEditor (field()), Bounds (324, 147, 492, 137));
    EXPECT_EQ (field().getPointSize(), 15);
    EXPECT_EQ (inEditor (env.getHelpLabel (0)), Bounds (322, 287, 168, 21));
    EXPECT_EQ (inEditor (env.getHelpLabel (1)), Bounds (491, 287, 300, 21));
    EXPECT_EQ (env.getHelpLabel (0).getText(), "add break point = right click");
    EXPECT_EQ (env.getHelpLabel (1).getText(), "break point -> curve point -> delete point = right click on it");

    EXPECT_EQ (inEditor (mpe().getSpeedLabel()), Bounds (323, 316, 47, 16));
    // The synced menu and the free speed box share one rectangle, so exactly one of them should be
    // visible at a time; the end of this test checks the swap.
    EXPECT_EQ (inEditor (mpe().getSyncedSpeedMenu()), Bounds (378, 313, 65, 22));
    EXPECT_EQ (inEditor (mpe().getFreeSpeedBox()), Bounds (378, 313, 65, 22));
    EXPECT_EQ (inEditor (mpe().getSyncToggle()), Bounds (450, 313, 32, 22));

    const char* const texts[] = { "R", "C", "<", ">" };
    const char* const tips[] = { "Randomize: Randomizes envelope points", "Clear: Clears envelope points",
                                 "Shift: Shifts envelope points to the left", "Shift: Shifts envelope points the the right" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (inEditor (mpe().getEditButton (i)), Bounds (699 + 29 * i, 316, 29, 19)) << i;
        EXPECT_EQ (mpe().getEditButton (i).getButtonText(), texts[i]);
        EXPECT_EQ (mpe().getEditButton (i).getTooltip(), tips[i]);
    }

    auto& bar = mpe().getPresetBar();
    // The three buttons form one strip without gaps: 498 + 23 = 521 and 521 + 139 = 660.
    EXPECT_EQ (inEditor (bar.getButton (KovaMPE_PresetPanel::previous)), Bounds (498, 314, 23, 19));
    EXPECT_EQ (inEditor (bar.getButton (KovaMPE_PresetPanel::preset)), Bounds (521, 314, 139, 19));
    EXPECT_EQ (inEditor (bar.getButton (KovaMPE_PresetPanel::next)), Bounds (660, 314, 23, 19));
    EXPECT_EQ (bar.getButton (KovaMPE_PresetPanel::preset).getButtonText(), "Preset");

    // The default synced speed 12 is "1/4"; Sync swaps the box for the menu.
    EXPECT_EQ (mpe().getSyncedSpeedMenu().getNumItems(), 28);
    EXPECT_EQ (mpe().getSyncedSpeedMenu().getText(), "1/4");
    EXPECT_TRUE (mpe().getFreeSpeedBox().isVisible());
    EXPECT_FALSE (mpe().getSyncedSpeedMenu().isVisible());
    setParam ("mod1_mpenv_sync", 1.0f);
    EXPECT_TRUE (waitFor ([&] { return mpe().getSyncedSpeedMenu().isVisible(); }));
    EXPECT_FALSE (mpe().getFreeSpeedBox().isVisible());
    setParam ("mod1_mpenv_sync", 0.0f);
}

TEST_F (MpeFixture, ThePanelWorkedExampleAt800By300)
{
    // Built directly on the second record, outside any editor, so the bounds below depend on
    // nothing but the size given to the panel.
    KovaMod2_MpePanel panel (&processor.mpeEnvParams[1]);
    panel.setSize (800, 300);

    EXPECT_EQ (panel.getEnvPanel().getBounds(), Bounds (0, 9, 800, 245));
    EXPECT_EQ (panel.getSpeedLabel().getBounds(), Bounds (16, 264, 72, 21));
    EXPECT_EQ (panel.getFreeSpeedBox().getBounds(), Bounds (100, 259, 102, 31));
    EXPECT_EQ (panel.getSyncToggle().getBounds(), Bounds (214, 259, 51, 31));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getEditButton (i).getBounds(), Bounds (602 + 45 * i, 264, 45, 26)) << i;

    EXPECT_EQ (panel.getPresetBar().getBounds(), Bounds (283, 259, 301, 30));

    // The envelope panel 100 high.
    panel.getEnvPanel().setSize (400, 100);
    const auto& field = panel.getEnvPointsField();
    // The field is drawn in by 2 pixels at the top and bottom of an area that starts at 8 and is
    // 79 high, which gives y 10 and height 75.
    EXPECT_EQ (field.getY(), 8 + 2);
    EXPECT_EQ (field.getHeight(), 79 - 4);
    EXPECT_EQ (panel.getEnvPanel().getPosBar().getBounds().getY(), 3);
    EXPECT_EQ (panel.getEnvPanel().getPosBar().getHeight(), 2);
    EXPECT_EQ (panel.getEnvPanel().getHelpLabel (0).getY(), 88);
    EXPECT_EQ (panel.getEnvPanel().getHelpLabel (0).getHeight(), 11);
}

TEST_F (MpeFixture, RandomiseAndClearFromButtonsAndFromTheTrigger)
{
    openMpeTab();
    mpe().getEditButton (KovaMod2_MpePanel::randomise).triggerClick();
    // The number of random points varies, so the test asks for the minimum of 3 and not for an
    // exact count.
    EXPECT_TRUE (waitFor ([&] { return field().getNumPoints() >= 3; }));

    mpe().getEditButton (KovaMod2_MpePanel::clear).triggerClick();
    EXPECT_TRUE (waitFor ([&] { return field().getNumPoints() == 1; }));
    EXPECT_EQ (mpe().getPresetBar().getButton (KovaMPE_PresetPanel::preset).getButtonText(), "init*");

    // Value listeners hear of a change asynchronously.
    record().randomizeTrigger = 0;
    EXPECT_TRUE (waitFor ([&] { return record().randomizeTrigger.toString() == "-1"; }));
    EXPECT_GE (field().getNumPoints(), 3);

    record().randomizeTrigger = 2; // no request: left as it is
    // There is no event to wait for when nothing should happen, so the loop runs for a while to
    // give a wrong reaction time to appear.
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100));
    EXPECT_EQ (record().randomizeTrigger.toString(), "2");

    record().randomizeTrigger = 1;
    EXPECT_TRUE (waitFor ([&] { return record().randomizeTrigger.toString() == "-1"; }));
    EXPECT_EQ (field().getNumPoints(), 1);
}

TEST_F (MpeFixture, AnEditReachesTheSavedStateWithinHalfASecondWithTheWindowClosed)
{
    // The window never opened: the trigger edits the points of a field that was never shown.
    record().randomizeTrigger = 0;

    // The store marks the tree with the preset path; the sampling and storing wait 100 + 200 ms.
    ASSERT_TRUE (waitFor ([&]
    {
        const auto xml = stateXml();
        const auto* points = xml->getChildByName ("mpe1");
        return points != nullptr && points->hasAttribute ("loadedpresetpath")
               && points->getNumChildElements() == field().getNumPoints();
    }));

    const auto xml = stateXml();
    const auto table = xml->getStringAttribute ("mpetblstr1");
    juce::MemoryBlock block;
    // This is the encoding of juce::MemoryBlock, which writes the size in front of the data, so it
    // must be read back with the same class.
    ASSERT_TRUE (block.fromBase64Encoding (table));
    // The table has 1024 floats of 4 bytes each, hence 4096 bytes.
    EXPECT_EQ (block.getSize(), 4096u);
    EXPECT_TRUE (record().getSavedTable() == juce::Array<float> (field().getTable().data(), 1024));
}

TEST_F (MpeFixture, ARestoredEnvelopeWithoutPointsOrWithBadFactorsOpensSafely)
{
    auto xml = stateXml();
    auto* points = xml->getChildByName ("mpe1");
    ASSERT_NE (points, nullptr);
    points->deleteAllChildElements();
    processor.restoreStateFromXml (xml.get());
    editor->handleCommandMessage (1);
    ASSERT_TRUE (waitFor ([&] { return field().getNumPoints() == 1; }));
    // The initial point is shown; the restored tree keeps its empty list until an edit.
    EXPECT_EQ (record().pointsTree.getNumChildren(), 0);

    // Reuses the XML whose points were deleted above, so the new element is the single point in
    // the list.
    points = xml->getChildByName ("mpe1");
    auto* p = points->createNewChildElement ("poinst1");
    p->setAttribute ("xfactor", "nan");
    p->setAttribute ("yfactor", "0.5");
    p->setAttribute ("breakflag", "1");
    processor.restoreStateFromXml (xml.get());
    editor->handleCommandMessage (1);
    // The count is already 1 from the step before, so the wait also needs the new yfactor to tell
    // the restored point from the initial one. The count is tested first, so getPoint (0) is not
    // called on an empty list.
    ASSERT_TRUE (waitFor ([&] { return field().getNumPoints() == 1 && field().getPoint (0)->yfactor == 0.5f; }));
    EXPECT_EQ (field().getPoint (0)->xfactor, 0.0f);

    // Opened last, so that layout and painting both meet the point made from the "nan" factor,
    // which now reads 0.
    openMpeTab();
    EXPECT_TRUE (mpe().isVisible());
    (void) field().createComponentSnapshot (field().getLocalBounds());
}

TEST_F (MpeFixture, ClosingTheEditorStoresNameAndPathIntoThePointsTree)
{
    openMpeTab();
    // Name and path are set on the panel alone; finding them in the tree afterwards shows that
    // closing the editor wrote them there.
    mpe().presetName = "mine";
    mpe().currentPresetPath = "/tmp/mine.kovampe";
    // Destroying the window also destroys the editor, so the plain pointer is cleared at once.
    // From here on mpe() and field() must not be called.
    editorWindow.reset();
    editor = nullptr;

    EXPECT_EQ (record().pointsTree.getProperty ("presetname").toString(), "mine");
    EXPECT_EQ (record().pointsTree.getProperty ("loadedpresetpath").toString(), "/tmp/mine.kovampe");
}


/*
 * Exercises the preset handling of the envelope panel: saving, loading, copying, pasting and
 * stepping through a folder with the arrows. Preset files are written into the fixture's folder,
 * and the tests then call the menu handler or click the bar's buttons. The fixture stands in for
 * the user: nextChosen is the chosen file, replaceAnswer the reply to the overwrite question,
 * clipboard the copied text, and saveFailures the messages shown. Results are read from the points
 * field, the panel's name and path, the files, and the state a host would save. Clicks are posted
 * as messages, so they have to be dispatched before anything is checked.
 */
#include "ModPresetFixture.h"

#include "support/UnwritableFolder.h"
#include "../kit/ScopedWindowManager.h"

#include "core/KovaStateChunk.h"
#include "modulation/MpeEnvParams.h"

#include <functional>

namespace
{
    using Point = std::pair<float, float>;

    /** An envelope preset document with break points at the given factors. */
    juce::String envelopeDocument (const juce::String& name, std::initializer_list<Point> points)
    {
        juce::XmlElement root ("mpe1");
        root.setAttribute ("presetname", name);
        int k = 0;

        // The counter is raised before use, so the elements are named "poinst1", "poinst2" and so
        // on, in the order of the list.
        for (const auto& [x, y] : points)
        {
            auto* p = root.createNewChildElement ("poinst" + juce::String (++k));
            p->setAttribute ("xfactor", x);
            p->setAttribute ("yfactor", y);
            p->setAttribute ("breakflag", "1");
        }

        return root.toString();
    }

    struct MpePresetFixture : public ModPresetFixture
    {
        MpePresetFixture()
        {
            // The folder is set and created before the window opens, so each test starts with the
            // panel visible and its preset folder in place.
            processor.mpeEnvPresetFolder = folder.getFullPathName();
            folder.createDirectory();
            setParam ("mod_unit1_type", 3.0f);
            openUnitWindow();
            waitFor ([this] { return mpe().isVisible(); });
        }

        KovaMod2_MpePanel& mpe() { return unitEditor().getMpePanel(); }
        KovaMPE_EnvPointsControlField& field() { return mpe().getEnvPointsField(); }
        juce::TextButton& barButton (int i) { return mpe().getPresetBar().getButton (i); }

        // Returns the factors in list order for comparison with ==. The tests use values such as
        // 0.25 and 0.5, which are exact in binary and survive being written as text.
        std::vector<Point> points()
        {
            std::vector<Point> found;

            for (int i = 0; i < field().getNumPoints(); ++i)
                found.emplace_back (field().getPoint (i)->xfactor, field().getPoint (i)->yfactor);

            return found;
        }

        // Puts points straight into the field without going through a file, the arrows or the
        // menu.
        void loadPoints (std::initializer_list<Point> list)
        {
            const auto xml = juce::parseXML (envelopeDocument ({}, list));
            field().loadPointsFromXml (xml.get());
        }

        juce::String path (const juce::String& name) { return folder.getChildFile (name).getFullPathName(); }

        /** The envelope tree of the state the host would save now. */
        juce::ValueTree savedEnvelope()
        {
            // Goes through the real host chunk instead of reading the record. The result is a new
            // tree built from XML, so a copy taken earlier stays as it was while the processor
            // changes. A chunk that cannot be unwrapped, or has no envelope, gives an invalid
            // tree.
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            const auto saved = KovaStateChunk::unwrap (chunk.getData(), (int) chunk.getSize());
            const auto* envelope = saved != nullptr ? saved->getChildByName ("mpe1") : nullptr;
            return envelope != nullptr ? juce::ValueTree::fromXml (*envelope) : juce::ValueTree();
        }
    };
}

TEST_F (MpePresetFixture, ALoadedPresetLeavesSyncAndBothRatesAsTheyWere)
{
    setParam ("mod1_mpenv_sync", 1.0f);
    setParam ("mod1_mpenv_srate", 5.0f);
    setParam ("mod1_mpenv_frate", 0.25f);
    loadPoints ({ { 0.0f, 1.0f }, { 0.5f, 0.25f }, { 1.0f, 0.0f } });
    // The name is chosen without an extension; the save has to add ".kovampe".
    nextChosen = { folder.getChildFile ("E") };
    mpe().handleMenuResult (ModPresetHandlerBase::saveAsId, &barButton (KovaMPE_PresetPanel::preset));
    dispatchPendingMessages();

    const auto saved = juce::parseXML (folder.getChildFile ("E.kovampe"));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "mpe1");
    EXPECT_EQ (saved->getNumChildElements(), 3);
    EXPECT_EQ (saved->getStringAttribute ("presetname"), "E");
    // The file counts synced rates from 1 and the parameter from 0, so a rate of 5 is written as
    // 6.
    EXPECT_EQ (saved->getIntAttribute ("loopspd_sync"), 6);
    EXPECT_EQ (saved->getIntAttribute ("syncstate"), 1);
    EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("loopspd_free"), 0.25);
    EXPECT_EQ (barButton (KovaMPE_PresetPanel::preset).getButtonText(), "E");

    // All three values now differ from those in the file, so a load that wrote any of them back
    // would be noticed.
    setParam ("mod1_mpenv_sync", 0.0f);
    setParam ("mod1_mpenv_srate", 2.0f);
    setParam ("mod1_mpenv_frate", 0.75f);
    field().resetToInitEnvelope();
    // "E" is the one preset in the folder and already the current one, so the next arrow wraps
    // round to it and loads it again.
    barButton (KovaMPE_PresetPanel::next).triggerClick();
    dispatchPendingMessages();

    EXPECT_EQ (points(), (std::vector<Point> { { 0.0f, 1.0f }, { 0.5f, 0.25f }, { 1.0f, 0.0f } }));
    EXPECT_EQ (param ("mod1_mpenv_sync"), 0.0f);
    EXPECT_EQ (param ("mod1_mpenv_srate"), 2.0f);
    EXPECT_FLOAT_EQ (param ("mod1_mpenv_frate"), 0.75f);
    EXPECT_FALSE (mpe().getSyncToggle().getToggleState());
    EXPECT_EQ (barButton (KovaMPE_PresetPanel::preset).getButtonText(), "E");

    // Save over the loaded file writes the file's own name, after asking.
    mpe().presetName = "Renamed";
    replaceAnswer = true;
    mpe().handleMenuResult (ModPresetHandlerBase::saveId, &mpe());
    // The count is 1 because the first save created a new file and had nothing to ask about.
    EXPECT_EQ (replaceQuestions, 1);
    EXPECT_EQ (juce::parseXML (folder.getChildFile ("E.kovampe"))->getStringAttribute ("presetname"), "E");
}

TEST_F (MpePresetFixture, TheClipboardCarriesPointsAndNameAndAPasteKeepsTheShownName)
{
    loadPoints ({ { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    mpe().presetName = "Copied";
    mpe().handleMenuResult (ModPresetHandlerBase::copyId, &mpe());
    const auto copied = juce::parseXML (clipboard);
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->getStringAttribute ("presetname"), "Copied");
    // A copy carries the points and the name, but not the speed and sync settings that a saved
    // file holds.
    EXPECT_FALSE (copied->hasAttribute ("loopspd_free") || copied->hasAttribute ("syncstate"));

    // Resetting clears the copied points and sets the name to "init*". The paste must bring the
    // points back and leave that name alone.
    field().resetToInitEnvelope();
    mpe().handleMenuResult (ModPresetHandlerBase::pasteId, &mpe());
    EXPECT_EQ (points(), (std::vector<Point> { { 0.0f, 0.5f }, { 1.0f, 0.5f } }));
    EXPECT_EQ (mpe().presetName.toString(), "init*");
}

TEST_F (MpePresetFixture, TheArrowsWrapAndStepFromAFileThatIsNotListed)
{
    for (auto* name : { "p1.kovampe", "p2.kovampe", "p3.kovampe" })
        makeFile (name, envelopeDocument (name, { { 0.0f, 1.0f } }));

    struct Case
    {
        juce::String current;
        bool next;
        int expected;
    };

    // Past either end the index wraps: next from p3 gives 0, previous from p1 gives 2. A file that
    // is not listed starts from the near end, 0 for next and 2 for previous. "P2" counts as not
    // listed because case matters; a match with p2 would have given 0. With no path both
    // directions give 0.
    const Case cases[] = { { path ("p3.kovampe"), true, 0 },  { path ("p1.kovampe"), true, 1 },
                           { path ("p1.kovampe"), false, 2 }, { path ("gone.kovampe"), true, 0 },
                           { path ("gone.kovampe"), false, 2 }, { path ("P2.kovampe"), false, 2 },
                           { {}, true, 0 },                     { {}, false, 0 } };

    for (const auto& c : cases)
    {
        // With nothing loaded the arrows leave the stepping state alone.
        const auto index = c.current.isEmpty() ? mpe().currentPresetIndex : c.expected;
        // The call also updates currentPresetIndex, which is why the expected index is worked out
        // before it.
        EXPECT_EQ (mpe().adjacentPresetIndex (c.next, c.current), c.expected) << c.current << (c.next ? " >" : " <");
        EXPECT_EQ (mpe().currentPresetIndex, index);
    }

    folder.deleteRecursively();
    // With the folder gone the step must still return 0, and the list left from earlier calls must
    // be emptied.
    EXPECT_EQ (mpe().adjacentPresetIndex (true, path ("p1.kovampe")), 0);
    EXPECT_TRUE (mpe().presetFileList.isEmpty());
}

TEST_F (MpePresetFixture, TheFirstArrowClickWithNothingLoadedLoadsTheFirstFile)
{
    // Written in reverse order, so that loading A.kovampe first shows the list is sorted and does
    // not follow creation.
    makeFile ("b.kovampe", envelopeDocument ("Bee", { { 0.0f, 0.0f } }));
    makeFile ("A.kovampe", envelopeDocument ("Ay", { { 0.0f, 0.5f }, { 0.5f, 0.5f } }));
    ASSERT_TRUE (mpe().currentPresetPath.isEmpty());

    barButton (KovaMPE_PresetPanel::next).triggerClick();
    dispatchPendingMessages();

    EXPECT_EQ (mpe().currentPresetPath, path ("A.kovampe"));
    EXPECT_EQ (points(), (std::vector<Point> { { 0.0f, 0.5f }, { 0.5f, 0.5f } }));
    // The button shows the name stored inside the document, "Ay", and not the file name.
    EXPECT_EQ (barButton (KovaMPE_PresetPanel::preset).getButtonText(), "Ay");

    // The stored envelope state names the file.
    mpe().storeEnvelopeState();
    // The points tree is shared state of the record, so it is read with the record's lock held.
    const juce::ScopedLock sl (processor.mpeEnvParams[0].lock);
    EXPECT_EQ (processor.mpeEnvParams[0].pointsTree["loadedpresetpath"].toString(), path ("A.kovampe"));
    EXPECT_EQ (processor.mpeEnvParams[0].pointsTree["presetname"].toString(), "Ay");
}

TEST_F (MpePresetFixture, RefusedPresetsSavesAndCopiesLeaveTheStoredEnvelopeAsItWas)
{
    makeFile ("A.kovampe", envelopeDocument ("Ay", { { 0.0f, 0.5f }, { 0.5f, 0.25f } }));
    makeFile ("B.kovampe", "not xml");
    barButton (KovaMPE_PresetPanel::next).triggerClick();
    dispatchPendingMessages();
    ASSERT_EQ (mpe().presetName.toString(), "Ay");

    // The panel stores the loaded points with their preset's name and path once they are drawn.
    ASSERT_TRUE (waitFor ([this] { return ! field().isTimerRunning (0) && ! field().isTimerRunning (1); }));
    const auto before = savedEnvelope();
    ASSERT_EQ (before[MpeEnvParams::presetNameKey].toString(), "Ay");
    ASSERT_EQ (before[MpeEnvParams::presetPathKey].toString(), path ("A.kovampe"));

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };

    // The order matters. The two saves need A.kovampe to be the loaded file, and the refused file
    // comes last because it moves the current path on to B.kovampe.
    const Case cases[] = {
        { "the check of a cancelled save", [this] { replaceAnswer = false; mpe().handleMenuResult (ModPresetHandlerBase::saveId, &mpe()); } },
        { "a save over the file", [this] { replaceAnswer = true; mpe().handleMenuResult (ModPresetHandlerBase::saveId, &mpe()); } },
        { "a copy", [this] { mpe().handleMenuResult (ModPresetHandlerBase::copyId, &mpe()); } },
        { "a refused paste", [this] { clipboard = "not xml"; mpe().handleMenuResult (ModPresetHandlerBase::pasteId, &mpe()); } },
        { "a refused file", [this] { barButton (KovaMPE_PresetPanel::next).triggerClick(); } },
    };

    for (const auto& c : cases)
    {
        c.act();
        dispatchPendingMessages();
        const auto after = savedEnvelope();
        // Compares properties and children, not identity, since the two trees were built from
        // separate chunks.
        EXPECT_TRUE (after.isEquivalentTo (before)) << c.what << "\n" << after.toXmlString();
        EXPECT_EQ (after[MpeEnvParams::presetNameKey].toString(), mpe().presetName.toString()) << c.what;
    }

    // The arrow moved on to the refused file, while the saved state, equal to the one before,
    // still names A.kovampe.
    EXPECT_EQ (mpe().currentPresetPath, path ("B.kovampe"));
    // One question for the cancelled save and one for the accepted save; the other actions ask
    // nothing.
    EXPECT_EQ (replaceQuestions, 2);
}

TEST_F (MpePresetFixture, HostileFilesChangeNothingAndTheArrowsStepPastThem)
{
    // The blanks alone make 1048577 characters, one more than 1 << 20, so the document is over
    // that size whatever the markup adds.
    const juce::String huge = "<mpe1 presetname=\"huge\"><poinst1 xfactor=\"0\" yfactor=\"0\" breakflag=\"1\"/>"
                              + juce::String::repeatedString (" ", (1 << 20) + 1) + "</mpe1>";
    makeFile ("1.kovampe", "not xml");
    makeFile ("2.kovampe", "<!DOCTYPE d [<!ENTITY e \"x\">]>" + envelopeDocument ("&e;", { { 0.0f, 0.0f } }));
    makeFile ("3.kovampe", huge);
    const auto badUtf8 = folder.getChildFile ("4.kovampe");
    // The bytes ff and fe never occur in valid UTF-8, so the file is written as raw data and not
    // through a String. One is taken off the size to leave out the terminating zero.
    const char bytes[] = "<mpe1 presetname=\"\xff\xfe\"><poinst1 xfactor=\"0\" yfactor=\"0\" breakflag=\"1\"/></mpe1>";
    badUtf8.replaceWithData (bytes, sizeof (bytes) - 1);
    // This file is accepted, unlike the four before it, but its factors must be made usable: "nan"
    // and "inf" become 0, and plus and minus 1e300 are held to maxFactor and minFactor.
    makeFile ("5.kovampe", "<mpe1 presetname=\"nan\"><poinst1 xfactor=\"nan\" yfactor=\"inf\" breakflag=\"1\"/>"
                           "<poinst2 xfactor=\"1e300\" yfactor=\"-1e300\" breakflag=\"0\"/></mpe1>");

    loadPoints ({ { 0.25f, 0.75f } });
    mpe().presetName = "Before";

    // Each refused file still becomes the current path, so the next click goes on from there.
    // Without that the arrow would try 1.kovampe again and again.
    for (int step = 1; step <= 4; ++step)
    {
        barButton (KovaMPE_PresetPanel::next).triggerClick();
        dispatchPendingMessages();
        EXPECT_EQ (mpe().currentPresetPath, path (juce::String (step) + ".kovampe"));
        EXPECT_EQ (points(), (std::vector<Point> { { 0.25f, 0.75f } })) << step;
        EXPECT_EQ (mpe().presetName.toString(), "Before") << step;
    }

    barButton (KovaMPE_PresetPanel::next).triggerClick();
    dispatchPendingMessages();
    ASSERT_EQ (field().getNumPoints(), 2);
    EXPECT_EQ (field().getPoint (0)->xfactor, 0.0f);
    EXPECT_EQ (field().getPoint (0)->yfactor, 0.0f);
    EXPECT_EQ (field().getPoint (1)->xfactor, KovaMPE_EnvPointsControlField::maxFactor);
    EXPECT_EQ (field().getPoint (1)->yfactor, KovaMPE_EnvPointsControlField::minFactor);
    // Draws the envelope with points at the limits, so that painting has to cope with them too.
    mpe().getEnvPanel().createComponentSnapshot (mpe().getEnvPanel().getLocalBounds());

    // From the fifth and last file the arrow wraps to the first, even though that one was refused
    // earlier.
    barButton (KovaMPE_PresetPanel::next).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (mpe().currentPresetPath, path ("1.kovampe"));
}

TEST_F (MpePresetFixture, ThePresetButtonShowsTheMenuInsideTheEditorWithoutBlocking)
{
    KOVA_SKIP_WITHOUT_DISPLAY();
    // The menu is shown as a child of the editor, so a higher child count means it is open and a
    // return to this count means it is gone.
    const auto before = editor->getNumChildComponents();
    auto& presetButton = barButton (KovaMPE_PresetPanel::preset);
    presetButton.triggerClick();

    // Getting past this wait also shows that the click handler returned while the menu was open; a
    // blocking menu would have held the test here.
    EXPECT_TRUE (waitFor ([&] { return editor->getNumChildComponents() > before; }));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (waitFor ([&] { return editor->getNumChildComponents() == before; }));
    // The button must not keep its pressed look once the menu has closed.
    EXPECT_EQ (presetButton.getState(), juce::Button::buttonNormal);
}

TEST_F (MpePresetFixture, AFailedSaveSaysWhyAndKeepsTheNameShown)
{
    const UnwritableFolder unwritable (scratch.getFolder());
    mpe().presetName = "Shown";


    // Each entry pairs a file to choose with the message that a save to it must produce.
    for (const auto& [chosen, message] : unwritable.failingSaves (folder, "E"))
    {
        // Emptied for each round, so the comparison below demands exactly one message and the
        // right one.
        saveFailures.clear();
        nextChosen = { chosen };
        mpe().handleMenuResult (ModPresetHandlerBase::saveAsId, &barButton (KovaMPE_PresetPanel::preset));
        dispatchPendingMessages();

        EXPECT_EQ (saveFailures, juce::StringArray (message)) << saveFailures.joinIntoString (" | ");
        EXPECT_EQ (mpe().presetName.toString(), "Shown");
        // A failed save must not make the chosen file current, or a later plain save or arrow
        // click would start from a file that was never written.
        EXPECT_TRUE (mpe().currentPresetPath.isEmpty());
    }
}

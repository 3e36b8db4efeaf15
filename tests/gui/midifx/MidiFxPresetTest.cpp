/*
 * Exercises saving, listing, loading and refusing presets for single effect units and for the
 * whole rack, on real files in a scratch folder. Building a menu lists the folder, and a load then
 * takes an index into that list, so tests build the menu before they load. File choosers,
 * overwrite questions and notices are answered or recorded by the fixture: a test queues a file in
 * nextChosen, sends a menu id and looks at the records. Loaded values reach the parameters
 * asynchronously, hence the message loop waits. Tests without the fixture call the preset reader,
 * the writer or a map editor directly.
 */
#include "RackFixture.h"

#include "core/KovaXmlNames.h"
#include "gui/kit/KovaOverWritePresetWndw.h"
#include "midifx/MidiFxScaleData.h"
#include "support/HostileText.h"
#include "support/ScratchFolder.h"
#include "support/UnwritableFolder.h"
#include "support/Watchdog.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Creates the parent folders too, so a test can name a nested file straight away. The default text
// is a small octave preset that loads with fx_oct at 1.
juce::File makeFile (const juce::File& f, const juce::String& text = "<MidiFX_Octave fx_oct=\"1\"/>")
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}

struct UnitPresetFixture : public RackFixture
{
    // Points every preset folder entry at one scratch folder, so no test reads or writes the
    // user's own presets. The folder is only named here: a test that needs it on disk calls
    // makeFile or createDirectory, and others rely on its absence.
    UnitPresetFixture()
    {
        for (size_t i = 0; i < processor.midiFxPresetFolders.size(); ++i)
            processor.midiFxPresetFolders[i] = folder.getFullPathName();
    }

    KovaMidiFX_Oct& oct() { return rack().getOctUnit(); }

    /** Builds the unit menu (as a click on "Menu" would) and returns its "Preset" sub-menu. */
    juce::PopupMenu presetMenu (KovaMidiFxPanelBase& unit) { return presetSubMenu (unit.buildUnitMenu()); }

    /** The same of the rack's menu. */
    juce::PopupMenu rackPresetMenu()
    {
        // Building the menu also refreshes the rack's list of files, which getPresetFiles and
        // loadRackPreset work from.
        juce::PopupMenu menu;
        window().buildRackMenu (menu);
        return presetSubMenu (menu);
    }

    // Looks through the top level only and returns a copy, so the result stays valid after the
    // menu passed in is gone. Without a "Preset" entry it returns an empty menu.
    static juce::PopupMenu presetSubMenu (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Preset" && it.getItem().subMenu != nullptr)
                return *it.getItem().subMenu;

        return {};
    }

    /** A walk that counts itself. */
    std::function<PresetFolderWalk::Result (const juce::File&, const PresetFolderWalk::Limits&)> countingWalk()
    {
        // Does the real walk and adds one to walks, so a test can tell a kept list from a fresh
        // reading of the disk. It captures the fixture and must not be called after that is
        // destroyed.
        return [this] (const juce::File& f, const PresetFolderWalk::Limits& limits)
        {
            ++walks;
            return PresetFolderWalk::walk (f, limits);
        };
    }

    // Counts walks across every list that was given countingWalk, so a test that switches lists
    // sets it back to 0.
    int walks = 0;

    juce::File folder = scratch.getFolder().getChildFile ("presets");
};

TEST_F (UnitPresetFixture, TheUnitMenuListsSubFoldersFlatAndFirst)
{
    // Each file stands for one rule of the listing: a hidden file directly in the preset folder is
    // left out, one inside a sub-folder is kept, the extension matches in any case, and another
    // unit's extension is ignored.
    makeFile (folder.getChildFile ("b.midifxoct"));
    makeFile (folder.getChildFile (".hidden.midifxoct"));
    makeFile (folder.getChildFile ("A/a1.MIDIFXOCT"));
    makeFile (folder.getChildFile ("A/B/b1.midifxoct"));
    makeFile (folder.getChildFile ("A/B/.h.midifxoct"));
    makeFile (folder.getChildFile ("A/other.midifxtp"));
    folder.getChildFile ("empty").createDirectory();

    const auto menu = oct().buildUnitMenu();
    using Item = std::tuple<int, juce::String, bool>;
    EXPECT_EQ (itemsOf (menu), (std::vector<Item> { { 0, "Preset", true }, { 1000, "Save", true }, { 1001, "Save as...", true },
                                                    { 1002, "Open Preset Folder", true }, { 1003, "Set Preset Folder", true },
                                                    { 1004, "Initialize", true }, { 1005, "Delete This FX", true } }));

    const auto presets = presetMenu (oct());
    std::vector<juce::String> names;

    for (juce::PopupMenu::MenuItemIterator it (presets); it.next();)
        names.push_back (it.getItem().text);

    // "B" lies inside "A" on disk but appears beside it, and a folder without presets still gets
    // an entry. The top folder's own files come last.
    EXPECT_EQ (names, (std::vector<juce::String> { "A", "B", "empty", "b" }));
    // The positions in this list are the indices that loadUnitPreset takes, so its order has to
    // match the menu: files of sub-folders first.
    EXPECT_EQ (oct().getPresetFiles(), (juce::StringArray { folder.getChildFile ("A/a1.MIDIFXOCT").getFullPathName(),
                                                            folder.getChildFile ("A/B/.h.midifxoct").getFullPathName(),
                                                            folder.getChildFile ("A/B/b1.midifxoct").getFullPathName(),
                                                            folder.getChildFile ("b.midifxoct").getFullPathName() }));

    // Entry 0 is the octave unit's folder. With no path there, the "Preset" sub-menu disappears
    // and "Save" becomes the first item.
    processor.midiFxPresetFolders[0] = {};
    EXPECT_EQ (std::get<1> (itemsOf (oct().buildUnitMenu()).front()), "Save");
}

TEST_F (UnitPresetFixture, TheFolderWalkFollowsALinkOnlyIntoThePresetFolderAndOnce)
{
    makeFile (folder.getChildFile ("A/a.midifxoct"));
    makeFile (scratch.getFolder().getChildFile ("outside/o.midifxoct"));

    // Four links, none of which may add a file: one back to the preset folder itself, which would
    // loop; one to the file system's root; one to "A", which is reached directly as well; and one
    // to a folder outside. The expected list is the single real file.
    for (const auto& [target, at] : { std::pair { folder, "A/loop" }, std::pair { juce::File ("/"), "root" },
                                      std::pair { folder.getChildFile ("A"), "B" },
                                      std::pair { scratch.getFolder().getChildFile ("outside"), "out" } })
        ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), folder.getChildFile (at).getFullPathName().toRawUTF8()), 0);

    presetMenu (oct());
    EXPECT_EQ (oct().getPresetFiles(), juce::StringArray (folder.getChildFile ("A/a.midifxoct").getFullPathName()));
}

TEST_F (UnitPresetFixture, TheUnitAndRackMenusKeepTheirListsAndSayWhenTheyAreCutShort)
{
    // Describes one of the two menus through functions, so that the same steps run for the octave
    // unit and for the rack.
    struct Menu
    {
        const char* name;
        const char* extension;
        std::function<juce::PopupMenu()> presets;
        std::function<juce::StringArray()> files;
        std::function<void()> saveAs;
        std::function<PresetFolderList&()> list;
    };

    const Menu menus[] {
        { "unit", ".midifxoct", [this] { return presetMenu (oct()); }, [this] { return oct().getPresetFiles(); },
          [this] { oct().handleUnitMenuResult (1001); }, [this]() -> PresetFolderList& { return oct().getPresetList(); } },
        { "rack", ".midifxrack", [this] { return rackPresetMenu(); }, [this] { return window().getPresetFiles(); },
          [this] { window().handleRackMenuResult (1001); }, [this]() -> PresetFolderList& { return window().getPresetList(); } },
    };

    for (const auto& m : menus)
    {
        // Each menu gets a new folder of its own, so files left by the first pass cannot change
        // the counts of the second.
        const ScratchFolder tree;
        const auto root = tree.getFolder();

        for (auto& entry : processor.midiFxPresetFolders)
            entry = root.getFullPathName();

        makeFile (root.getChildFile (juce::String ("a") + m.extension));
        auto deep = root;

        // Nests 33 folders, one more than the walk goes down, so the file in the deepest one has
        // to be missing from the list.
        for (int i = 0; i < 33; ++i)
            deep = deep.getChildFile ("d");

        makeFile (deep.getChildFile (juce::String ("unlisted") + m.extension));
        m.list().walkFolder = countingWalk();
        walks = 0;

        const auto presets = m.presets();
        EXPECT_EQ (m.files(), juce::StringArray (root.getChildFile (juce::String ("a") + m.extension).getFullPathName())) << m.name;
        ASSERT_FALSE (itemsOf (presets).empty());
        // The note is the last item, disabled and with an id of its own, so it can't be taken for
        // a preset.
        EXPECT_EQ (itemsOf (presets).back(), std::make_tuple (m.list().getCutShortNoteId(),
                                                              juce::String ("List cut short: folders more than 32 levels deep"), false))
            << m.name;

        // A file copied in behind the menu's back stays out; a save that adds one walks again.
        makeFile (root.getChildFile (juce::String ("b") + m.extension));
        // The second build uses the kept list: "b" is on disk, yet the size stays 1 and no walk is
        // added.
        m.presets();
        EXPECT_EQ (m.files().size(), 1) << m.name;
        EXPECT_EQ (walks, 1) << m.name;

        nextChosen.push_back (root.getChildFile ("c"));
        m.saveAs();
        m.presets();
        // The walk after the save finds "a", the copied "b" and the new "c". The file in the
        // deepest folder is still left out.
        EXPECT_EQ (m.files().size(), 3) << m.name;
        EXPECT_EQ (walks, 2) << m.name;
    }
}

TEST_F (UnitPresetFixture, TheArrowsStepThroughTheKeptListAndWalkAgainOnlyForAGonePreset)
{
    for (const auto* name : { "a", "b", "c" })
        makeFile (folder.getChildFile (juce::String (name) + ".midifxoct"));

    oct().getPresetList().walkFolder = countingWalk();
    const auto path = folder.getFullPathName();
    const auto file = [this] (const char* name) { return folder.getChildFile (juce::String (name) + ".midifxoct").getFullPathName(); };

    // With no current preset, a step forwards starts at the first file of the list.
    oct().stepUnitPreset (true, {}, path);
    EXPECT_EQ (oct().getCurrentPresetFile(), file ("a"));
    oct().stepUnitPreset (true, oct().getCurrentPresetFile(), path);
    EXPECT_EQ (oct().getCurrentPresetFile(), file ("b"));
    // Opening the menu after the arrows uses the list that they filled, so both together cost one
    // walk.
    presetMenu (oct());
    EXPECT_EQ (walks, 1);

    // The listed "c" went away: the arrow walks again and wraps to the first preset there is.
    ASSERT_TRUE (juce::File (file ("c")).deleteFile());
    // The current preset is "b" and the list still names "c" next. The fresh walk finds only "a"
    // and "b", so the step after "b" goes round to "a".
    oct().stepUnitPreset (true, oct().getCurrentPresetFile(), path);
    EXPECT_EQ (walks, 2);
    EXPECT_EQ (oct().getCurrentPresetFile(), file ("a"));
}

TEST_F (UnitPresetFixture, SaveAsWritesTheUnitWithItsExtensionAndLoadReadsItBack)
{
    folder.createDirectory();
    oct().buildUnitMenu();
    setParam ("fx_oct", -1.0f);
    // The answer for the file chooser has to be queued before the command that opens it. The name
    // has no extension, and the save is expected to add it.
    nextChosen.push_back (folder.getChildFile ("Bass"));
    oct().handleUnitMenuResult (1001);

    ASSERT_EQ (chooserRequests.size(), 1u);
    EXPECT_EQ (chooserRequests[0].title, "save preset as...");
    EXPECT_EQ (chooserRequests[0].pattern, "*.midifxoct");

    const auto file = folder.getChildFile ("Bass.midifxoct");
    // Parsed with JUCE directly instead of the preset reader, so the check sees what was written
    // before that reader filters anything.
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFX_Octave");

    juce::StringArray names;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names.add (xml->getAttributeName (i));

    EXPECT_EQ (names, (juce::StringArray { "fx_oct", "fx_oct_modsrc1", "fx_oct_moddep1", "fx_oct_modsrc2", "fx_oct_moddep2",
                                           "fx_harm_onoff", "minimized", "presetname" }));
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Bass");
    EXPECT_EQ (xml->getStringAttribute ("fx_harm_onoff"), "1");
    EXPECT_TRUE (oct().getCurrentPresetFile().isEmpty()); // saving never makes a file current

    // Moves the value away from the saved -1, so that the load has something to restore.
    setParam ("fx_oct", 2.0f);
    presetMenu (oct());
    // The index is looked up by path, which keeps the test independent of the list's order. If the
    // file were missing, indexOf would give -1.
    oct().loadUnitPreset (oct().getPresetFiles().indexOf (file.getFullPathName()));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return param ("fx_oct") == -1.0f; })); // sliders notify asynchronously
    EXPECT_EQ (oct().getCurrentPresetFile(), file.getFullPathName());
}

TEST_F (UnitPresetFixture, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const auto bass = makeFile (folder.getChildFile ("Bass.midifxoct"));
    oct().buildUnitMenu();

    // "Bass" becomes "Bass.midifxoct", which exists: "Save as new" opens the chooser again.
    overwriteAnswer = 1;
    // Only one file is queued, so the reopened chooser has none to hand out and the existing
    // preset keeps its text.
    nextChosen.push_back (folder.getChildFile ("Bass"));
    oct().handleUnitMenuResult (1001);
    EXPECT_EQ (overwriteQuestions, 1);
    EXPECT_EQ (chooserRequests.size(), 2u);
    EXPECT_EQ (bass.loadFileAsString(), "<MidiFX_Octave fx_oct=\"1\"/>");

    // 0 stands for "Overwrite" and 1 for "Save as new", in the order of the question's buttons.
    overwriteAnswer = 0;
    nextChosen.push_back (folder.getChildFile ("Bass"));
    oct().handleUnitMenuResult (1001);
    EXPECT_EQ (overwriteQuestions, 2);
    EXPECT_TRUE (bass.loadFileAsString().contains ("presetname=\"Bass\""));
}

TEST_F (UnitPresetFixture, SaveAsksBeforeReplacingTheLoadedPreset)
{
    const auto lead = makeFile (folder.getChildFile ("Lead.midifxoct"));
    presetMenu (oct());
    oct().loadUnitPreset (0);
    ASSERT_EQ (oct().getCurrentPresetFile(), lead.getFullPathName());

    overwriteAnswer = 0;
    // Id 1000 is "Save", which goes to the loaded file after the question and opens no chooser.
    oct().handleUnitMenuResult (1000);
    EXPECT_EQ (overwriteQuestions, 1);
    EXPECT_TRUE (chooserRequests.empty());
    EXPECT_TRUE (lead.loadFileAsString().contains ("presetname=\"Lead\""));

    // The loaded file no longer reads as a preset: it is not replaced, a new file is asked for.
    lead.replaceWithText ("garbage");
    oct().handleUnitMenuResult (1000);
    // The count stays at 1: a file that is no longer a preset leads straight to the chooser,
    // without a question.
    EXPECT_EQ (overwriteQuestions, 1);
    EXPECT_EQ (chooserRequests.size(), 1u);
    EXPECT_EQ (lead.loadFileAsString(), "garbage");
}

TEST_F (UnitPresetFixture, TheOverwriteQuestionsAreTheSystemsConfirmationWindow)
{
    // The rack saves as a new file first, which makes that file its current preset.
    nextChosen.push_back (folder.getChildFile ("Rack"));
    // The folder has to exist before the save below, since a missing one brings up a notice
    // instead of the chooser.
    folder.createDirectory();
    juce::PopupMenu menu;
    window().buildRackMenu (menu);
    window().handleRackMenuResult (1001);
    const auto rackFile = folder.getChildFile ("Rack.midifxrack");
    window().buildRackMenu (menu);

    const auto lead = makeFile (folder.getChildFile ("Lead.midifxoct"));
    presetMenu (oct());
    oct().loadUnitPreset (0);

    // Without the test's answer the question shows on screen, inside the editor.
    auto hooks = MidiFxPresetIO::setHooks ({});
    // setHooks returns the hooks it replaces, so the call above fetched the fixture's set. Just
    // the overwrite answer is removed before the set goes back, which leaves the choosers answered
    // by the test.
    hooks.askOverwrite = nullptr;
    MidiFxPresetIO::setHooks (hooks);

    // Finds the question inside a call-out box among the editor's direct children. It returns null
    // while none is shown, so the same function serves to wait for the window and for its closing.
    const auto question = [this]() -> KovaOverWritePresetWndw*
    {
        for (auto* child : editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                return findChild<KovaOverWritePresetWndw> (*box);

        return nullptr;
    };

    // Only a file that still reads as a preset of its kind is asked about.
    const juce::String unchangedUnit = "<MidiFX_Octave fx_oct=\"1\"/>", unchangedRack = "<MidiFxRack midifx_order=\"MIDIFX:20\"/>";
    // Three ways to reach the question: "Save" of a unit, "Save" of the rack, and "Save as..."
    // onto an existing file. Each entry carries the text that its file must hold until the user
    // has answered.
    const std::tuple<std::function<void()>, juce::File, juce::String> saves[] = {
        { [this] { oct().handleUnitMenuResult (1000); }, lead, unchangedUnit },
        { [this] { window().handleRackMenuResult (1000); }, rackFile, unchangedRack },
        { [this] { nextChosen.push_back (folder.getChildFile ("Lead")); oct().handleUnitMenuResult (1001); }, lead, unchangedUnit }
    };

    for (const auto& [save, file, unchanged] : saves)
    {
        // Puts the old text back before each save. The first pass has already overwritten Lead,
        // and the third needs it unchanged again.
        file.replaceWithText (unchanged);
        save();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return question() != nullptr; }));
        auto& asked = *question();
        EXPECT_EQ (asked.getText(), "Overwrite existing file?");
        EXPECT_EQ (asked.getOverwriteButton().getButtonText(), "Overwrite");
        EXPECT_EQ (asked.getSaveAsNewButton().getButtonText(), "Save as new");
        // Both sides are taken from the editor's width, the height as well, and cut to whole
        // pixels.
        EXPECT_EQ (asked.getWidth(), (int) (0.19f * (float) editor->getWidth()));
        EXPECT_EQ (asked.getHeight(), (int) (0.1f * (float) editor->getWidth()));
        EXPECT_EQ (asked.findParentComponentOfClass<juce::CallOutBox>()->findColour (juce::BubbleComponent::backgroundColourId),
                   juce::Colour (0xffd35c37));
        // Nothing may be written while the question is still open.
        EXPECT_EQ (file.loadFileAsString(), unchanged);

        // The window closes in response, so the reference to it is not used after this click.
        asked.getOverwriteButton().triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return question() == nullptr; }));
        // The text put in place above has no presetname, so finding one proves that the file was
        // written again.
        EXPECT_TRUE (file.loadFileAsString().contains ("presetname")) << file.getFileName();
    }
}

TEST_F (UnitPresetFixture, WithoutAFolderSaveAndOpenShowTheNotice)
{
    processor.midiFxPresetFolders[0] = folder.getChildFile ("missing").getFullPathName();
    oct().buildUnitMenu();
    oct().handleUnitMenuResult (1001);
    oct().handleUnitMenuResult (1002);
    EXPECT_TRUE (chooserRequests.empty());
    // One notice for "Save as..." and one for "Open Preset Folder".
    ASSERT_EQ (folderNotFoundSizes.size(), 2u);
    // The editor is 650 high here: 1.2 x 650 = 780, and 0.35 x 650 = 227.5 is cut to 227.
    EXPECT_EQ (folderNotFoundSizes[0], juce::Rectangle<int> (780, 227)); // 1.2 and 0.35 of the editor's height
    EXPECT_TRUE (openedFolders.empty());

    folder.createDirectory();
    processor.midiFxPresetFolders[0] = folder.getFullPathName();
    oct().handleUnitMenuResult (1002);
    ASSERT_EQ (openedFolders.size(), 1u);
    EXPECT_EQ (openedFolders[0], folder);

    nextChosen.push_back (scratch.getFolder().getChildFile ("elsewhere"));
    oct().handleUnitMenuResult (1003);
    EXPECT_EQ (chooserRequests.back().title, "Select Preset Folder");
    // The chosen folder was never created on disk, yet its path is stored as it was picked.
    EXPECT_EQ (processor.midiFxPresetFolders[0], scratch.getFolder().getChildFile ("elsewhere").getFullPathName());
}

TEST_F (UnitPresetFixture, ReadingAPresetSetsSourcesBeforeDepths)
{
    juce::ValueTree tree ("MidiFX_Octave");
    tree.setProperty ("fx_oct", 1.0, nullptr);
    tree.setProperty ("fx_oct_modsrc1", 3, nullptr);
    tree.setProperty ("fx_oct_moddep1", 0.5, nullptr);
    // The value has to be outside the range and not merely unusual: 40 arrives as 12, the highest
    // source.
    tree.setProperty ("fx_oct_modsrc2", 40, nullptr); // limited to 12
    tree.setProperty ("fx_harm_onoff", false, nullptr);
    oct().readUnitState (tree);
    // The wait's result is not checked here, because a timeout would show in the expectations on
    // the parameters below.
    runMessageLoopUntil ([&] { return param ("fx_oct_modsrc2") == 12.0f; }); // sliders notify asynchronously

    EXPECT_EQ (param ("fx_oct"), 1.0f);
    EXPECT_EQ (param ("fx_oct_modsrc1"), 3.0f);
    EXPECT_FLOAT_EQ (param ("fx_oct_moddep1"), 0.5f);
    EXPECT_EQ (param ("fx_oct_modsrc2"), 12.0f);
    EXPECT_EQ (param ("fx_oct_onoff"), 0.0f); // the power is stored under one name for every unit
}

// One document that the readers have to cope with. The bytes are a std::string, as some cases are
// not valid UTF-8 and would not survive a conversion to text.
struct HostileCase
{
    const char* name;
    std::string bytes;
    // True means that loading the file leaves no current preset. With false, the file is accepted
    // and becomes current, while the parameter still keeps its value.
    bool refusedAsUnitPreset = true; // parses, so the unit takes what it knows of it
};

// GoogleTest finds this function by argument type and prints the case's name in its messages
// instead of a dump of the object's bytes.
void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }

// Ten thousand opening tags with no closing ones, 30,000 characters in all: very deep, but small
// enough that its size isn't the reason for refusing it.
std::string deepNesting()
{
    std::string s;

    for (int i = 0; i < 10000; ++i)
        s += "<a>";

    return s;
}

struct HostilePresetTest : public UnitPresetFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P (HostilePresetTest, IsRefusedChangingNothing)
{
    const auto file = folder.getChildFile ("x.midifxoct");
    folder.createDirectory();
    // Written as raw bytes, because writing it as text could repair the very sequences that a case
    // is about.
    file.replaceWithData (GetParam().bytes.data(), GetParam().bytes.size());
    // None of the documents holds -2, so any value taken from them would be noticed.
    setParam ("fx_oct", -2.0f);

    presetMenu (oct());
    oct().loadUnitPreset (0);

    EXPECT_EQ (param ("fx_oct"), -2.0f);
    // The file becomes current exactly when the unit accepted it, which for these cases means the
    // one with "nan" in it.
    EXPECT_EQ (oct().getCurrentPresetFile().isEmpty(), GetParam().refusedAsUnitPreset);

    // The same bytes as a rack preset change nothing in the rack either.
    const auto rackFile = folder.getChildFile ("x.midifxrack");
    file.copyFileTo (rackFile);
    processor.midiFxPresetFolders[9] = folder.getFullPathName();
    juce::PopupMenu menu;
    window().buildRackMenu (menu);
    window().loadRackPreset (0);
    // The order is still the initial one. The case with a foreign root holds "MIDIFX:40", which
    // would show here if the root's name were not checked.
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");
    EXPECT_TRUE (window().getCurrentPreset().isEmpty());
}

// Most cases use the right root name, so the form of the document has to be what gets them
// refused. The padding in "OverTheCap" is 1 << 20 = 1,048,576 characters on its own, which puts
// the whole file just above that size. "NotANumber" passes false because it is well-formed and
// only its value is unusable.
INSTANTIATE_TEST_SUITE_P (
    Files, HostilePresetTest,
    ::testing::Values (
        HostileCase { "Entities", "<!DOCTYPE a [<!ENTITY e \"x\">]><MidiFX_Octave fx_oct=\"&e;\" midifx_order=\"\"/>" },
        HostileCase { "DeepNesting", deepNesting() },
        HostileCase { "OverlongNesting", HostileText::overlongNesting ("MidiFX_Octave", 100000) },
        HostileCase { "EncodedSurrogate", HostileText::encodedSurrogate ("MidiFX_Octave") },
        HostileCase { "TooManyElements", HostileText::manyElements ("MidiFX_Octave", 25000) },
        HostileCase { "BadUtf8", "<MidiFX_Octave fx_oct=\"1\" midifx_order=\"\xff\xfe\"/>" },
        HostileCase { "OverTheCap", "<MidiFX_Octave fx_oct=\"1\" midifx_order=\"\" pad=\"" + std::string (1 << 20, 'x') + "\"/>" },
        HostileCase { "Truncated", "<MidiFX_Octave fx_oct=\"1\" midifx_or" },
        HostileCase { "CutAfterAnEqualsSign", "<MidiFX_Octave fx_oct=\"1\" midifx_order=" },
        HostileCase { "NotANumber", "<MidiFX_Octave fx_oct=\"nan\"/>", false },
        HostileCase { "ForeignRoot", "<SomethingElse fx_oct=\"1\" midifx_order=\"MIDIFX:40\"/>" }));

namespace
{
    // The names that the reader may keep: the octave root, its value, the preset name and a "unit"
    // child. The tests below need the last two to get written texts back.
    const KovaXmlNames octaveNames { "MidiFX_Octave", "fx_oct", "presetname", "unit" };
}

TEST (MidiFxPresetFiles, AFifoInAPresetsPlaceIsRefusedWithoutBlocking)
{
    const ScratchFolder scratch;
    const auto fifo = scratch.getFolder().getChildFile ("Waiting.midifxoct");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Opening a FIFO for reading normally waits for a writer, and none ever comes, so the read
    // runs under a time limit. The file is captured by value, so the function does not depend on
    // this test's locals if it is still blocked when the limit passes.
    const auto refused = resultWithin (std::chrono::seconds (10), [fifo] { return MidiFxPresetIO::readPresetXml (fifo, octaveNames) == nullptr; });
    ASSERT_TRUE (refused.has_value()) << "blocked on a FIFO";
    EXPECT_TRUE (*refused);
    // This device delivers bytes without end, so a reader that went on to the end of the file
    // would never return.
    EXPECT_EQ (MidiFxPresetIO::readPresetXml (juce::File ("/dev/zero"), octaveNames), nullptr);
}

TEST (MidiFxPresetFiles, APasteIsGatedLikeAFile)
{
    for (const auto& hostile : HostileText::documents ("MidiFX_Octave"))
        EXPECT_EQ (MidiFxPresetIO::parsePresetText (juce::String::fromUTF8 (hostile.text.data(), (int) hostile.text.size()), octaveNames), nullptr)
            << hostile.name;

    // A proper document has to pass, or a parser that refused everything would satisfy the loop
    // above.
    EXPECT_NE (MidiFxPresetIO::parsePresetText ("<MidiFX_Octave fx_oct=\"1\"/>", octaveNames), nullptr);
}

TEST (MidiFxPresetFiles, APasteKeepsOnlyTheNamesItIsReadWith)
{
    for (const auto& c : HostileText::meaningfulNames ("MidiFX_Octave", "fx_oct", "unit"))
    {
        const auto xml = MidiFxPresetIO::parsePresetText (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()), octaveNames);
        // Unlike the documents in the previous test, these are accepted. Names outside the list
        // are dropped, and the value beside them has to survive.
        ASSERT_NE (xml, nullptr) << c.name;
        EXPECT_TRUE (octaveNames.holdsEveryNameOf (*xml)) << c.name;
        EXPECT_EQ (xml->getStringAttribute ("fx_oct"), "1") << c.name;
    }
}

// JUCE decodes an attribute "base64:x" as binary data and allocates the byte count it states: a
// unit preset holding one crashed the host when it was loaded.
TEST_F (UnitPresetFixture, APresetLoadsWithoutTheNamesItsWriterNeverWrites)
{
    for (const auto& c : HostileText::meaningfulNames ("MidiFX_Octave", "fx_oct", "MidiFX_Octave"))
    {
        const auto file = makeFile (folder.getChildFile ("Hostile.midifxoct"), juce::String::fromUTF8 (c.text.data(), (int) c.text.size()));
        // Starts from 2, while the documents hold 1, so reaching 1 proves that the load went
        // through despite the extra names. Each pass writes over the same file.
        setParam ("fx_oct", 2.0f);
        presetMenu (oct());
        oct().loadUnitPreset (oct().getPresetFiles().indexOf (file.getFullPathName()));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return param ("fx_oct") == 1.0f; })) << c.name;
    }
}

TEST (MidiFxPresetFiles, AWrittenPresetIsReadBackWhateverItsTextsHold)
{
    // A name from a file or a paste can hold control characters, which XML cannot carry.
    const ScratchFolder scratch;
    const auto file = scratch.getFolder().getChildFile ("Odd.midifxoct");
    juce::XmlElement preset ("MidiFX_Octave");
    // Character 1 here and 0xffff below are both outside what XML 1.0 allows. Each is expected
    // back as the replacement character U+FFFD, whose UTF-8 bytes are ef bf bd, with the text
    // around it intact.
    preset.setAttribute ("presetname", juce::String ("a") + juce::String::charToString (1) + "b");
    preset.createNewChildElement ("unit")->addTextElement (juce::String ("c") + juce::String::charToString (0xffff));

    ASSERT_TRUE (MidiFxPresetIO::writePresetXml (file, preset));
    const auto read = MidiFxPresetIO::readPresetXml (file, octaveNames);
    ASSERT_NE (read, nullptr);
    // The literal is split before "b" because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    EXPECT_EQ (read->getStringAttribute ("presetname"), juce::String::fromUTF8 ("a\xef\xbf\xbd" "b"));
    EXPECT_EQ (read->getChildByName ("unit")->getAllSubText(), juce::String::fromUTF8 ("c\xef\xbf\xbd"));
}

TEST_F (UnitPresetFixture, ARackPresetHoldsTheOrderAndTheUnitsInTheRack)
{
    // Takes the scale unit out, so the order shrinks from "20 10 40" to "20 10" and two unit
    // elements are saved instead of three.
    rack().removeUnit (3);
    setParam ("fx_tp", 5.0f);
    // Lets pending slider and parameter updates arrive, so that the save picks up the new
    // transpose value.
    dispatchPendingMessages();
    const auto file = folder.getChildFile ("Rack.midifxrack");
    nextChosen.push_back (folder.getChildFile ("Rack"));
    folder.createDirectory();
    juce::PopupMenu menu;
    window().buildRackMenu (menu);
    window().handleRackMenuResult (1001);

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFxRack");
    EXPECT_EQ (xml->getAttributeName (0), "midifx_order");
    EXPECT_EQ (xml->getAttributeName (1), "presetname");
    EXPECT_EQ (xml->getStringAttribute ("midifx_order"), "MIDIFX:20 10");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "MidiFX_Transpose");
    // Saving the rack makes the new file current, which differs from a unit, where only loading
    // does that.
    EXPECT_EQ (window().getCurrentPreset(), file.getFullPathName());

    // Initialising brings the removed unit back and sets transpose to 0, so the load that follows
    // has to undo both.
    window().handleRackMenuResult (1004); // Initialize
    EXPECT_EQ (orderText(), "MIDIFX:20 10 40");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return param ("fx_tp") == 0.0f; }));

    juce::PopupMenu again;
    // The menu is built again because the file did not exist when the first one was built, and
    // index 0 below refers to the new list.
    window().buildRackMenu (again);
    window().loadRackPreset (0);
    EXPECT_EQ (orderText(), "MIDIFX:20 10");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return param ("fx_tp") == 5.0f; }));
    // The unit object still exists after it has left the rack; it is merely detached, so it can be
    // asked for its parent.
    EXPECT_EQ (rack().getScaleUnit().getParentComponent(), nullptr);

    using Item = std::tuple<int, juce::String, bool>;
    const auto items = itemsOf (again);
    EXPECT_EQ (items[5], (Item { 1005, "Minimize All FX Panels", true }));
    EXPECT_EQ (items[6], (Item { 1006, "Maximize All FX Panels", true }));
    EXPECT_EQ (items[7], (Item { 1004, "Initialize", true }));
    EXPECT_EQ (window().getPresetFiles(), juce::StringArray (file.getFullPathName()));
}

TEST_F (UnitPresetFixture, AFailedUnitOrRackSaveSaysWhyAndKeepsTheCurrentPreset)
{
    folder.createDirectory();
    const auto rackFile = folder.getChildFile ("Rack.midifxrack");
    nextChosen.push_back (folder.getChildFile ("Rack"));
    juce::PopupMenu menu;
    window().buildRackMenu (menu);
    window().handleRackMenuResult (1001);
    // A successful save comes first, so that the failures below have a current preset they could
    // lose.
    ASSERT_EQ (window().getCurrentPreset(), rackFile.getFullPathName());
    oct().buildUnitMenu();

    const UnwritableFolder unwritable (scratch.getFolder());

    // Each entry pairs a file that can't be written with the message expected for it.
    for (const auto& [chosen, message] : unwritable.failingSaves (folder, "Bass"))
    {
        saveFailures.clear();
        // Queued twice, since the unit's save takes one file from the queue and the rack's save
        // takes the other.
        nextChosen = { chosen, chosen };
        oct().handleUnitMenuResult (1001);
        window().handleRackMenuResult (1001);

        // One message from the unit and one from the rack, with the same wording.
        EXPECT_EQ (saveFailures, juce::StringArray (message, message)) << saveFailures.joinIntoString (" | ");
        EXPECT_EQ (window().getCurrentPreset(), rackFile.getFullPathName());
    }
}

TEST_F (UnitPresetFixture, TheRackNoticeIsSizedFromTheWindow)
{
    // Entry 9 is the rack's folder. An empty path brings up the same kind of notice as a missing
    // folder, sized here from the effects window instead of the editor.
    processor.midiFxPresetFolders[9] = {};
    juce::PopupMenu menu;
    window().buildRackMenu (menu);
    window().handleRackMenuResult (1002);
    ASSERT_EQ (folderNotFoundSizes.size(), 1u);
    EXPECT_EQ (folderNotFoundSizes[0], juce::Rectangle<int> (56, 18));
}

TEST_F (UnitPresetFixture, ScaleArrowsUseTheUsersFolderAndLoadingRenamesTheUnit)
{
    makeFile (folder.getChildFile ("Dorian.midifxscale"), "<MidiFX_Scale fx_scale_table=\"SCALE:0 2 2 3 5 5 7 7 9 9 10 12\"/>");
    // Holds five entries instead of twelve, with -5 and 99 outside the range, to show how the
    // editor treats a map it can't take literally.
    makeFile (folder.getChildFile ("Major.midifxscale"), "<MidiFX_Scale fx_scale_table=\"SCALE:0 -5 2 99 4\"/>");
    auto& scale = rack().getScaleUnit();

    // No scale is loaded yet, so the first click takes the first file by name, Dorian, and the
    // second one Major.
    scale.getNextButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scale.getTitleLabel().getText() == "Dorian"; }));
    EXPECT_EQ (processor.getMidiFxTree().getProperty ("midifx_scalelabel").toString(), "Dorian");

    scale.getNextButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scale.getTitleLabel().getText() == "Major"; }));
    // The editor's copy is limited to -1 to 12: entry 1 goes from -5 up to -1, and entry 3 from 99
    // down to 12.
    EXPECT_EQ (scale.getMapEditor().getScaleMap()[1], -1);
    EXPECT_EQ (scale.getMapEditor().getScaleMap()[3], 12);
    EXPECT_EQ (processor.getScaleTree().getProperty ("scale_map").toString(), "SCALE:0 -5 2 99 4"); // kept as read

    scale.resetUnit();
    EXPECT_EQ (scale.getTitleLabel().getText(), "Scale");
    // The reset map sends each of the twelve notes to itself.
    EXPECT_EQ (processor.getScaleTree().getProperty ("scale_map").toString(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
}
} // namespace

TEST (MapEditorLifetime, ADeletedEditorIsNotCalledBack)
{
    juce::ValueTree scaleTree ("scale");
    MidiFxScaleData data { juce::ValueTree() };
    // The map needs its values before an editor is built on it; the text expected below is the
    // identity map that this call provides.
    data.initialise();

    {
        // Deleted at the end of this block, before the message loop has run, so its delayed
        // publish is still outstanding at that point.
        auto editor = std::make_unique<MapEditor> (scaleTree, data);
    }

    // The map is already in the tree although no message has been handled since, so this part
    // doesn't depend on the delayed publish.
    EXPECT_EQ (scaleTree.getProperty ("scale_map").toString(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    // A callback into the deleted editor would happen during this wait. Getting past it without a
    // crash is the actual check, which is why the test ends with nothing more to compare.
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (1000)); // past when its delayed publish was due
    SUCCEED();
}

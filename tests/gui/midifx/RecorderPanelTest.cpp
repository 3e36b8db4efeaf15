/*
 * Tests the MIDI recorder panel from its layout and length knob to the file that a press on the
 * drag item writes. A recorded take passes through the record button, the host transport and a
 * timer before the panel shows it; the press then writes file.mid into a private folder, and the
 * tests read it back as raw bytes, through JUCE and through Python's mido. Other tests put links,
 * a plain file or a foreign owner in the way of that folder and expect no write through them. The
 * fixture points XDG_RUNTIME_DIR at a scratch folder before it builds the panel. Clicks, timers
 * and transport changes need the message loop, so their results are waited for.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/kit/MidiFxPresetIO.h"
#include "gui/midifx/DragOutFile.h"
#include "gui/midifx/KovaQuilt2_RecorderPanel.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Sets an environment variable for the object's lifetime (unset when value is null). */
    class ScopedEnv
    {
    public:
        // Only the pointer to the variable's name is kept, so the name must outlive the object; a
        // string literal does.
        ScopedEnv (const char* variableName, const char* value) : name (variableName)
        {
            // The old value is copied before the change, because setenv and unsetenv may
            // invalidate the pointer that getenv returned.
            if (const auto* old = std::getenv (name))
                previous = old;

            if (value != nullptr)
                setenv (name, value, 1);
            else
                unsetenv (name);
        }

        ~ScopedEnv()
        {
            // A variable that did not exist before is removed again, not left behind as an empty
            // string.
            if (previous.has_value())
                setenv (name, previous->c_str(), 1);
            else
                unsetenv (name);
        }

    private:
        const char* name;
        // No value means the variable was unset, which differs from being set to an empty string.
        std::optional<std::string> previous;
    };

    juce::File sharedTemp() { return juce::File::getSpecialLocation (juce::File::tempDirectory); }

    bool isLink (const juce::File& f)
    {
        // lstat describes the link itself; stat would follow it and report on the target.
        struct stat info {};
        return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    int modeOf (const juce::File& f)
    {
        struct stat info {};
        // The mask keeps the set-user, set-group and sticky bits beside the permissions, so a
        // comparison with 0700 also demands that those are clear. A missing file gives -1, which
        // equals no mode.
        return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    bool makeLink (const juce::File& target, const juce::File& link)
    {
        // symlink fails when the name is already taken, so callers have to clear the place first.
        return symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
    }
}

/** The panel sits where the rack window puts it in a 1140 x 650 editor: (887, 450, 242, 170). The
    runtime folder and the temporary folder are scratch folders of the test. */
struct RecorderPanelFixture : public KitFixture
{
    // Declared before runtimeEnv, which needs its path. Members are destroyed in reverse order, so
    // the variable is restored before the folder object goes.
    ScratchFolder runtime;
    ScopedEnv runtimeEnv { "XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8() };
    MidiRecData& data = processor.midiRecData;
    std::unique_ptr<KovaQuilt2_RecorderPanel> panel = std::make_unique<KovaQuilt2_RecorderPanel> (data);

    RecorderPanelFixture() { panel->attachParameters (state); }

    // The panel goes first, while the environment, the scratch folder and the base fixture's
    // processor still exist.
    ~RecorderPanelFixture() override { panel.reset(); }

    /** Puts the panel into the editor at its place, so that its handlers find the processor. */
    void placeIn (juce::Component& editor)
    {
        // The fixture keeps ownership: the editor only gets a child, which it lets go of when it
        // is destroyed first.
        editor.addAndMakeVisible (*panel);
        panel->setBounds (887, 450, 242, 170);
    }

    juce::Rectangle<int> boundsInParent (juce::Component& c) const
    {
        // Correct only for direct children of the panel, as it adds a single offset: a child at
        // (7, 5) comes out at (894, 455).
        return c.getBounds() + panel->getPosition();
    }

    bool takeShows() { return panel->getDragItem().isVisible() && panel->getHintLabel().isVisible(); }

    juce::String lengthText() { return panel->getLengthKnob().getTextFromValue (panel->getLengthKnob().getValue()); }

    // Calls the handler directly with an event at the component's centre, so no real window or
    // mouse button is involved.
    void press (juce::Component& c) { c.mouseDown (kitMouseEvent (c, c.getLocalBounds().getCentre().toFloat())); }

    /** Plays the given number of bars at 120 BPM from the song's start, then one stopped block. */
    void playAndStop (double bars)
    {
        host.transport.bpm = 120.0;
        host.transport.ppqPosition = 0.0;
        host.transport.playing = true;
        host.runBars (bars, 512);
        host.transport.playing = false;
        // The processor learns of the stop only from a block, so this one is needed to end the
        // playback.
        host.processBlock (512);
    }

    /** One armed take of one bar through the record button, the transport and the hand-over timer. */
    void recordOneBar()
    {
        setParam ("record_leng", 1.0f);
        panel->getRecordButton().triggerClick();
        // The click is posted, so playback must wait until the recorder is armed; started earlier,
        // it would find nothing to record into.
        runMessageLoopUntil ([this] { return data.armed.load(); });
        // Plays longer than the one bar set above, so the take has to end by its own length and
        // not by the transport stopping.
        playAndStop (2.0);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return takeShows(); }));
    }

    juce::File privateFile() const { return runtime.getFolder().getChildFile ("kova-strata2").getChildFile ("file.mid"); }
};

TEST_F (RecorderPanelFixture, LaysItsChildrenOutAsTheRackWindowShowsThem)
{
    // A plain component of the editor's size is enough here, since the layout needs no processor.
    juce::Component editorSized;
    editorSized.setSize (1140, 650);
    placeIn (editorSized);

    EXPECT_EQ (boundsInParent (panel->getTitleLabel()), juce::Rectangle<int> (894, 455, 228, 20));
    EXPECT_EQ (boundsInParent (panel->getRecordButton()), juce::Rectangle<int> (916, 498, 70, 52));
    EXPECT_EQ (boundsInParent (panel->getLengthLabel()), juce::Rectangle<int> (1008, 498, 114, 18));
    EXPECT_EQ (boundsInParent (panel->getLengthKnob()), juce::Rectangle<int> (1025, 521, 80, 24));
    EXPECT_EQ (boundsInParent (panel->getDragItem()), juce::Rectangle<int> (911, 568, 54, 42));
    EXPECT_EQ (boundsInParent (panel->getHintLabel()), juce::Rectangle<int> (973, 563, 149, 52));

    // With no room left, the children must collapse to empty bounds and not keep their old places.
    panel->setSize (0, 0);

    for (auto* child : panel->getChildren())
        EXPECT_TRUE (child->getBounds().isEmpty()) << child->getName();
}

TEST_F (RecorderPanelFixture, OpensWithTheButtonOffAndNoTake)
{
    auto& button = panel->getRecordButton();
    EXPECT_TRUE (button.isVisible());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getTooltip(), "1: Press host sequencer stop button, 2: Sets the recording length, "
                                    "3: Turn on this button, 4: Press the host play button");
    // Length 0 is shown as dashes, not as "0 Bar".
    EXPECT_EQ (lengthText(), "----");
    EXPECT_FALSE (panel->getDragItem().isVisible());
    EXPECT_FALSE (panel->getHintLabel().isVisible());
    EXPECT_EQ (panel->getTitleLabel().getText(), "Midi Recorder");
    EXPECT_EQ (panel->getLengthKnob().getName(), "RecLeng");
    EXPECT_EQ (panel->getLengthKnob().getTooltip(), "Sets the recording length. 0~128");

    setParam ("record_leng", 7.0f);
    EXPECT_EQ (lengthText(), "7 Bar");
}

TEST_F (RecorderPanelFixture, ATakeShowsTheIconAndPressesWriteItPrivately)
{
    auto editor = openEditor();
    placeIn (*editor);
    recordOneBar();

    // Nobody clicked the button a second time: the finished take has switched it off.
    EXPECT_FALSE (panel->getRecordButton().getToggleState());
    EXPECT_TRUE (panel->getRecordButton().isVisible());

    press (panel->getDragItem());
    const auto file = privateFile();
    ASSERT_TRUE (file.existsAsFile());
    // The shared temporary folder must stay untouched, as other users could reach a file there.
    EXPECT_FALSE (sharedTemp().getChildFile ("file.mid").exists());
    EXPECT_EQ (modeOf (file.getParentDirectory()), 0700);
    EXPECT_FALSE (panel->getDragItem().didLastDragStart()); // no real, pressed window here

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    const juce::uint8 header[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0, 'M', 'T', 'r', 'k' };
    const juce::uint8 tempo[] = { 0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 };
    const juce::uint8 end[] = { 0xff, 0x2f, 0x00 };
    // A fatal check, because the comparisons below read at fixed offsets from both ends and would
    // run past a shorter buffer.
    ASSERT_GT (bytes.getSize(), sizeof (header) + 4 + sizeof (tempo) + sizeof (end));
    EXPECT_EQ (std::memcmp (b, header, sizeof (header)), 0);
    // The four bytes skipped after the header hold the track's length, which depends on the
    // content. The tempo must be the very first event.
    EXPECT_EQ (std::memcmp (b + sizeof (header) + 4, tempo, sizeof (tempo)), 0);
    EXPECT_EQ (std::memcmp (b + bytes.getSize() - sizeof (end), end, sizeof (end)), 0);

    juce::MidiFile midi;
    // The stream reads from bytes without copying it, so bytes has to outlive the stream.
    juce::MemoryInputStream in (bytes, false);
    ASSERT_TRUE (midi.readFrom (in));
    ASSERT_EQ (midi.getNumTracks(), 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);

    const auto& track = *midi.getTrack (0);
    ASSERT_GT (track.getNumEvents(), 1);
    EXPECT_TRUE (track.getEventPointer (0)->message.isTempoMetaEvent());

    std::vector<double> noteOns;
    int noteOffs = 0, names = 0;

    for (const auto* e : track)
    {
        const auto& m = e->message;

        // Meta event type 3 is the track name.
        if (m.isTextMetaEvent() && m.getMetaEventType() == 3)
        {
            EXPECT_EQ (m.getTextFromTextMetaEvent(), "MidiRec");
            EXPECT_EQ (m.getTimeStamp(), 0.0);
            ++names;
        }
        else if (m.isNoteOn())
        {
            EXPECT_EQ (m.getNoteNumber(), 48);
            EXPECT_EQ (m.getVelocity(), 64);
            EXPECT_EQ (m.getChannel(), 1);
            noteOns.push_back (m.getTimeStamp());
        }
        else if (m.isNoteOff())
        {
            // By JUCE's defaults a note-on with velocity 0 counts as a note-off here and is
            // refused by isNoteOn(), so each event is counted once whichever form the file uses.
            ++noteOffs;
        }
    }

    EXPECT_EQ (names, 1);
    // At 960 ticks per quarter note, 16 notes spaced 240 ticks apart fill 3840 ticks, four quarter
    // notes: one bar, although two were played.
    ASSERT_EQ (noteOns.size(), 16u);
    EXPECT_EQ (noteOffs, 16);

    for (size_t i = 0; i < noteOns.size(); ++i)
        EXPECT_EQ (noteOns[i], 240.0 * (double) i) << "note " << i;

    // A second press replaces the file with the same bytes.
    press (panel->getDragItem());
    juce::MemoryBlock again;
    ASSERT_TRUE (file.loadFileAsData (again));
    EXPECT_EQ (again, bytes);
    // One entry means that replacing the file left no temporary file beside it.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);

    // Arming and disarming before the transport starts keeps the ready take on show.
    panel->getRecordButton().triggerClick();
    panel->getRecordButton().triggerClick();
    // Both clicks are only posted, so the loop has to run before the display says anything about
    // them.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! panel->isTimerRunning (KovaQuilt2_RecorderPanel::armTimer); }));
    EXPECT_TRUE (takeShows());
}

TEST_F (RecorderPanelFixture, MidoReadsTheTake)
{
    // A reader independent of JUCE guards against mistakes that JUCE's own writer and reader might
    // share. The test is skipped if Python or the module is absent.
    juce::ChildProcess probe;

    if (! probe.start ("/usr/bin/python3 -c \"import mido\"") || ! probe.waitForProcessToFinish (20000)
        || probe.getExitCode() != 0)
        GTEST_SKIP() << "python3-mido is not installed";

    auto editor = openEditor();
    placeIn (*editor);
    recordOneBar();
    press (panel->getDragItem());

    // Message times are deltas, so t adds them up to absolute ticks. mido counts channels from 0,
    // so channel 0 is JUCE's channel 1. A note-on with an unexpected note, velocity or channel is
    // printed as "off": one such note would give 15 ons and 17 offs and fail both counts.
    const juce::String script =
        "import mido,sys\n"
        "f=mido.MidiFile(sys.argv[1]);t=0;out=[f'{f.type} {len(f.tracks)} {f.ticks_per_beat}']\n"
        "for m in f.tracks[0]:\n"
        "  t+=m.time\n"
        "  if m.type=='set_tempo': out.append(f'{t} tempo {m.tempo}')\n"
        "  elif m.type=='track_name': out.append(f'{t} name {m.name}')\n"
        "  elif m.type=='end_of_track': out.append(f'{t} end')\n"
        "  elif m.type=='note_on' and m.velocity>0 and m.note==48 and m.velocity==64 and m.channel==0: out.append(f'{t} on')\n"
        "  elif m.type=='note_off' or m.type=='note_on': out.append(f'{t} off')\n"
        "print(' | '.join(out))\n";
    const auto scriptFile = runtime.getFolder().getChildFile ("read.py");
    ASSERT_TRUE (scriptFile.replaceWithText (script));

    juce::ChildProcess reader;
    // Passing the arguments as an array keeps paths with spaces whole without any quoting.
    ASSERT_TRUE (reader.start (juce::StringArray { "/usr/bin/python3", scriptFile.getFullPathName(),
                                                   privateFile().getFullPathName() }));
    // Tokens keep the blanks around the separator, which is why they are trimmed before most
    // comparisons and why the name is looked up in two spellings.
    const auto lines = juce::StringArray::fromTokens (reader.readAllProcessOutput().trim(), "|", "");

    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[0].trim(), "1 1 960");
    EXPECT_EQ (lines[1].trim(), "0 tempo 500000");
    EXPECT_TRUE (lines.contains ("0 name MidiRec", false) || lines.contains (" 0 name MidiRec ", false)) << lines.joinIntoString ("|");
    // Only the word is compared, so the tick at which the track ends is left open.
    EXPECT_EQ (lines[lines.size() - 1].trim().fromFirstOccurrenceOf (" ", false, false), "end");

    int ons = 0, offs = 0;

    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line.trim(), " ", "");

        // The first entry, "1 1 960", has "1" as its second field and so matches neither branch.
        // The expected tick grows with the counter: 0, 240, 480 and so on up to 3600.
        if (fields[1] == "on")
            EXPECT_EQ (fields[0].getIntValue(), 240 * ons++);
        else if (fields[1] == "off")
            ++offs;
    }

    EXPECT_EQ (ons, 16);
    EXPECT_EQ (offs, 16);
}

TEST_F (RecorderPanelFixture, WithNoTakeTheFileHoldsOnlyTheName)
{
    press (panel->getDragItem()); // outside an editor: nothing to copy

    juce::MidiFile midi;
    juce::FileInputStream in (privateFile());
    ASSERT_TRUE (in.openedOk());
    ASSERT_TRUE (midi.readFrom (in));
    ASSERT_EQ (midi.getNumTracks(), 1);

    const auto& track = *midi.getTrack (0);
    // The name and the end marker are all there is, so a file without a take carries no tempo
    // event either.
    ASSERT_EQ (track.getNumEvents(), 2);
    EXPECT_EQ (track.getEventPointer (0)->message.getTextFromTextMetaEvent(), "MidiRec");
    EXPECT_TRUE (track.getEventPointer (1)->message.isEndOfTrackMetaEvent());
}

TEST_F (RecorderPanelFixture, LinksAreNeverWrittenThrough)
{
    // Lies in the scratch folder, so a write that did follow a link would damage only test data.
    const auto elsewhere = runtime.getFolder().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto victim = elsewhere.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep"));

    // A link planted at "file.mid" in the shared temporary folder is never used.
    const auto sharedName = sharedTemp().getChildFile ("file.mid");
    ASSERT_TRUE (makeLink (victim, sharedName));

    // A link planted at the name inside the private folder is replaced, not followed.
    const auto folder = DragOutFile::getPrivateFolder();
    // An empty File is how a refusal is reported. On success the folder already exists, which the
    // link made inside it below relies on.
    ASSERT_NE (folder, juce::File());
    ASSERT_TRUE (makeLink (victim, folder.getChildFile ("file.mid")));

    press (panel->getDragItem());
    EXPECT_EQ (victim.loadFileAsString(), "keep");
    // existsAsFile() follows links and would accept one to the victim, so the link has to be ruled
    // out separately.
    EXPECT_FALSE (isLink (folder.getChildFile ("file.mid")));
    EXPECT_TRUE (folder.getChildFile ("file.mid").existsAsFile());
    sharedName.deleteFile();

    // A private folder that is a link is refused: nothing is written, no drag starts.
    ASSERT_TRUE (folder.deleteRecursively());
    // The link takes the private folder's own name, which is free only because the folder was
    // deleted just before.
    ASSERT_TRUE (makeLink (elsewhere, folder));
    press (panel->getDragItem());
    EXPECT_EQ (DragOutFile::getPrivateFolder(), juce::File());
    // The link leads here, so this is where a write that followed it would have put the file.
    EXPECT_FALSE (elsewhere.getChildFile ("file.mid").exists());
    EXPECT_FALSE (panel->getDragItem().didLastDragStart());
}

TEST_F (RecorderPanelFixture, AFailedDragOutWriteSaysWhyAndStartsNoDrag)
{
    juce::StringArray failures;
    MidiFxPresetIO::Hooks hooks;
    // The hook captures the local list by reference, so it must not stay installed after this
    // test.
    hooks.saveFailed = [&failures] (juce::Component&, const juce::String& message) { failures.add (message); };
    const auto previous = MidiFxPresetIO::setHooks (std::move (hooks));

    // A file in the private folder's place: it is refused, for root too.
    ASSERT_TRUE (runtime.getFolder().getChildFile ("kova-strata2").replaceWithText ("a file"));
    const auto editor = openEditor();
    placeIn (*editor);
    press (panel->getDragItem());

    // Comparing the whole list also proves that the failure was reported exactly once.
    EXPECT_EQ (failures, juce::StringArray ("The folder cannot be written"));
    EXPECT_FALSE (panel->getDragItem().didLastDragStart());
    // The hooks are shared beyond this test, so the earlier ones are put back.
    MidiFxPresetIO::setHooks (previous);
}

TEST_F (RecorderPanelFixture, WithoutARuntimeFolderItWritesToAFolderOfItsOwnInTheTemporaryFolder)
{
    // Nested over the fixture's own setting: the end of this scope brings back the scratch path,
    // and the fixture then restores the outer value.
    const ScopedEnv noRuntime ("XDG_RUNTIME_DIR", nullptr);
    // The user id in the name keeps users apart in a folder that they share, which the runtime
    // folder does not need.
    const auto own = sharedTemp().getChildFile ("kova-strata2-" + juce::String ((int) geteuid()));

    // An empty take is still written, so the returned file is empty only on refusal.
    ASSERT_NE (DragOutFile::writeTake ({}).file, juce::File());
    EXPECT_TRUE (own.getChildFile ("file.mid").existsAsFile());
    EXPECT_EQ (modeOf (own), 0700);

    // A folder of that name that belongs to someone else is refused.
    ASSERT_TRUE (own.deleteRecursively());
    ASSERT_TRUE (own.createDirectory());

    // The added offset makes an owner that differs from the current user, and (gid_t) -1 leaves
    // the group as it is. Without the right to change owners only the rest is skipped; the checks
    // above have already run.
    if (chown (own.getFullPathName().toRawUTF8(), geteuid() + 4242, (gid_t) -1) != 0)
        GTEST_SKIP() << "cannot give a folder away without root";

    EXPECT_EQ (DragOutFile::writeTake ({}).file, juce::File());
    EXPECT_FALSE (own.getChildFile ("file.mid").exists());
}

TEST_F (RecorderPanelFixture, TheCountWindowAppliesOnlyFiniteNumbers)
{
    auto editor = openEditor();
    placeIn (*editor);
    auto& knob = panel->getLengthKnob();

    // JUCE reads these as numbers, and NaN would pass a clamp.
    ASSERT_TRUE (std::isnan (juce::String ("nan").getDoubleValue()));
    // These two checks confirm the premise of the last two cases: if JUCE parsed the words as 0,
    // those cases would no longer exercise non-finite input.
    ASSERT_TRUE (std::isinf (juce::String ("inf").getDoubleValue()));

    struct Case { const char* typed; float stored; const char* shown; };
    // The order matters, as each case starts from the value the one before it left. An empty entry
    // keeps the 5, and "nan" and "inf" keep the 13 that 12.7 was rounded to. Text that is no
    // number reads as 0, while 200 and -3 are clamped to 128 and 0.
    const Case cases[] = { { "5", 5.0f, "5 Bar" }, { "", 5.0f, "5 Bar" }, { "200", 128.0f, "128 Bar" },
                           { "-3", 0.0f, "----" }, { "abc", 0.0f, "----" }, { "12.7", 13.0f, "13 Bar" },
                           { "nan", 13.0f, "13 Bar" }, { "inf", 13.0f, "13 Bar" } };

    for (const auto& c : cases)
    {
        // Each round opens a new window; the last check of the loop makes sure that it is gone, so
        // the next search cannot find an old one.
        press (knob);
        auto* window = findChild<KovaRecLengCountWndw> (*editor);
        ASSERT_NE (window, nullptr) << c.typed;
        EXPECT_EQ (window->getWidth(), 162);
        EXPECT_EQ (window->getHeight(), 84);

        window->getEditor().setText (c.typed);
        window->getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        dispatchPendingMessages(); // the box goes on a posted message

        EXPECT_EQ (param ("record_leng"), c.stored) << c.typed;
        EXPECT_EQ (lengthText(), c.shown) << c.typed;
        EXPECT_EQ (findChild<KovaRecLengCountWndw> (*editor), nullptr) << c.typed;
    }
}

TEST_F (RecorderPanelFixture, TheKnobIgnoresDragsAndRightPressesAndStepsByWholeBarsOnTheWheel)
{
    auto editor = openEditor();
    placeIn (*editor);
    auto& knob = panel->getLengthKnob();
    setParam ("record_leng", 4.0f);

    knob.mouseDown (kitMouseEvent (knob, { 10.0f, 10.0f }, rightClick));
    EXPECT_EQ (findChild<KovaRecLengCountWndw> (*editor), nullptr);

    // An upward drag of 210 pixels, which would raise the value of an ordinary slider.
    knob.mouseDrag (kitMouseEvent (knob, { 10.0f, -200.0f }, juce::ModifierKeys::leftButtonModifier, juce::Point<float> (10.0f, 10.0f)));
    EXPECT_EQ (param ("record_leng"), 4.0f);

    juce::MouseWheelDetails wheel {};
    // Far less than a full notch, yet it must move the length by one whole bar, from 4 to 5.
    wheel.deltaY = 0.01f;
    knob.mouseWheelMove (kitMouseEvent (knob, { 10.0f, 10.0f }, {}), wheel);
    EXPECT_EQ (param ("record_leng"), 5.0f);

    // Outside an editor a press opens nothing.
    RecLengKnob loose;
    loose.mouseDown (kitMouseEvent (loose, {}));
    EXPECT_EQ (findChild<KovaRecLengCountWndw> (*editor), nullptr);
}

TEST_F (RecorderPanelFixture, TheTransportHidesTheButtonUnlessArmed)
{
    host.transport.playing = true;
    host.processBlock (512);
    // isVisible() reads the button's own flag, so this works although the panel is in no window.
    // The block carries the transport state to the processor, and the message loop brings it to
    // the panel.
    EXPECT_TRUE (runMessageLoopUntil ([this] { return ! panel->getRecordButton().isVisible(); }));

    host.transport.playing = false;
    host.processBlock (512);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return panel->getRecordButton().isVisible(); }));
}

TEST (DdMidiFileItem, TheIconFitsCentredWithAnInsetOfTheHeight)
{
    const auto design = DdMidiFileItem::loadIconPath().getBounds();
    EXPECT_GE (design.getX(), 40.0f);
    EXPECT_LE (design.getRight(), 470.0f);
    EXPECT_GE (design.getY(), 0.0f);
    EXPECT_LE (design.getBottom(), 512.0f);

    DdMidiFileItem item ("midifile", juce::Colour (0xffdddddd));
    // At 40 pixels high the icon spans 1 to 39, is centred at x = 100 and takes its width from the
    // design's aspect ratio, not from the 200 available.
    item.setSize (200, 40);
    const auto fitted = item.getIcon().getBounds();
    EXPECT_NEAR (fitted.getY(), 1.0f, 0.01f);
    EXPECT_NEAR (fitted.getHeight(), 38.0f, 0.01f);
    EXPECT_NEAR (fitted.getWidth() / fitted.getHeight(), design.getWidth() / design.getHeight(), 0.001f);
    EXPECT_NEAR (fitted.getCentreX(), 100.0f, 0.01f);

    // Without any room the icon must come out empty.
    item.setSize (0, 0);
    EXPECT_TRUE (item.getIcon().getBounds().isEmpty());
}

TEST_F (RecorderPanelFixture, TheEditorsRackWindowHoldsTheRecorderInItsFrame)
{
    auto editor = openEditor();
    auto* rack = findChild<KovaMidiFX_MainPanel> (*editor);
    ASSERT_NE (rack, nullptr);

    auto& inEditor = rack->getRecorderPanel();
    // A component's bounds are relative to its parent, so the parent is the space to convert from.
    auto place = [&] (juce::Component& c) { return editor->getLocalArea (c.getParentComponent(), c.getBounds()); };

    // This is the panel owned by the rack window, not the fixture's. The same numbers as in the
    // stand-alone layout test show that the fixture's placement matches the real one.
    EXPECT_EQ (place (inEditor), juce::Rectangle<int> (887, 450, 242, 170));
    EXPECT_EQ (place (inEditor.getTitleLabel()), juce::Rectangle<int> (894, 455, 228, 20));
    EXPECT_EQ (place (inEditor.getRecordButton()), juce::Rectangle<int> (916, 498, 70, 52));
    EXPECT_EQ (place (inEditor.getLengthLabel()), juce::Rectangle<int> (1008, 498, 114, 18));
    EXPECT_EQ (place (inEditor.getLengthKnob()), juce::Rectangle<int> (1025, 521, 80, 24));
    EXPECT_EQ (place (inEditor.getDragItem()), juce::Rectangle<int> (911, 568, 54, 42));
    EXPECT_EQ (place (inEditor.getHintLabel()), juce::Rectangle<int> (973, 563, 149, 52));
    EXPECT_TRUE (inEditor.getRecordButton().isVisible());
    EXPECT_EQ (inEditor.getLengthKnob().getTextFromValue (0.0), "----"); // attached by the rack window

    // In a 1140 x 188 rack window: the frame in word 5 with a black outline, the rack area in word 1.
    ASSERT_EQ (rack->getBounds(), juce::Rectangle<int> (0, 441, 1140, 188));
    const SpinLockedShared<ThemePalette> palette;
    // The rack window starts at y = 441, so its row 100 is the editor's row 541, level with the
    // panel. The three samples move left from the panel's edge at 887: frame, outline, rack area.
    EXPECT_EQ (argb (pixelOf (*rack, 884, 100)), argb ((*palette)[5]));
    EXPECT_LT (pixelOf (*rack, 882, 100).getBrightness(), 0.05f); // the outline, nearly all of the pixel
    EXPECT_EQ (argb (pixelOf (*rack, 870, 100)), argb ((*palette)[1]));
}

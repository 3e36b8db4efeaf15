/*
 * Checks that presets saved as zip archives come back as the same XML, and that a failed save or
 * an unusable file does no harm. Most tests save a state into a scratch folder, read it with the
 * archive reader and compare; others pass archives built in memory straight to the reader. Listing
 * the scratch folder afterwards shows whether anything besides the preset was left behind. The
 * last test starts this same program twice as worker processes, hands them their folder and name
 * through environment variables, and judges them by exit code and printed counts.
 */
#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/PresetArchive.h"
#include "support/PresetArchiveFixtures.h"
#include "support/ScratchFolder.h"
#include "support/Watchdog.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>

namespace
{
    // Holds just enough to tell one state from another: the name, and a gate value that the worker
    // test replaces with its round number.
    std::unique_ptr<juce::XmlElement> smallState (const juce::String& name)
    {
        auto xml = std::make_unique<juce::XmlElement> (PresetArchive::stateRootTag);
        xml->setAttribute ("presetName", name);
        xml->setAttribute ("seq_gate", 0.25);
        return xml;
    }

    /** Every file in folder and below, hidden ones included. */
    juce::StringArray allFilesIn (const juce::File& folder)
    {
        juce::StringArray names;

        // Folders are listed as entries of their own, so a nested file also brings in each folder
        // above it, as "made" and "made/on" do below.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getRelativePathFrom (folder));

        // A directory is listed in no fixed order; sorting lets callers compare with a literal
        // list. The sort is case-sensitive, so capitals come first.
        names.sort (false);
        return names;
    }
}

TEST (PresetArchive, WritesOneDeflatedEntryNamedAfterTheArchiveAndReadsItBack)
{
    const ScratchFolder scratch;
    // None of these three folders exists yet, so the write has to create them.
    const auto zip = scratch.getFolder().getChildFile ("made/on/save/Bass.zip");
    const auto state = smallState ("Bass");

    ASSERT_TRUE (PresetArchive::write (*state, zip, PresetArchive::entryNameFor (zip)));
    EXPECT_EQ (allFilesIn (scratch.getFolder()), juce::StringArray ({ "made", "made/on", "made/on/save", "made/on/save/Bass.zip" }));

    juce::FileInputStream in (zip);
    // The archive reads through the stream without owning it, so the stream has to be declared
    // first and outlive it.
    juce::ZipFile archive (in);
    ASSERT_EQ (archive.getNumEntries(), 1);
    EXPECT_EQ (archive.getEntry (0)->filename, "Bass.kovapreset");

    juce::MemoryBlock bytes;
    zip.loadFileAsData (bytes);
    // In a zip file's first local header the compression method is the 16-bit little-endian number
    // at byte 8.
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (static_cast<const char*> (bytes.getData()) + 8), 8);  // deflate

    const auto read = PresetArchive::read (zip);
    ASSERT_NE (read, nullptr);
    // With false, the order of the attributes has to match as well.
    EXPECT_TRUE (read->isEquivalentTo (state.get(), false));
}

/** What any zip reader sees, checked with python3's zipfile where it is installed. */
TEST (PresetArchive, AStandardReaderSeesTheStateDocumentWithCrLfLines)
{
    const ScratchFolder scratch;
    const auto zip = scratch.getFolder().getChildFile ("RoundTrip.zip");
    Kovastrata2_freeAudioProcessor processor;
    processor.setPresetName ("RoundTrip");
    ASSERT_TRUE (PresetArchive::write (*processor.createStateXml(), zip, PresetArchive::entryNameFor (zip)));

    const auto python = juce::File ("/usr/bin/python3");

    // The write above has been checked by now, so a machine without Python skips just the outside
    // reader's part.
    if (! python.existsAsFile())
        GTEST_SKIP() << "no python3";

    // A failing assert ends Python with a non-zero exit code and a traceback, which the
    // expectations below print. Equal counts of line feeds and CR LF pairs mean that no line feed
    // stands alone.
    const juce::String script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "infos = z.infolist()\n"
        "assert [i.filename for i in infos] == ['RoundTrip.kovapreset'], infos\n"
        "assert infos[0].compress_type == zipfile.ZIP_DEFLATED\n"
        "assert z.testzip() is None\n"
        "t = z.read('RoundTrip.kovapreset')\n"
        "assert t.startswith(b'<?xml version=\"1.0\" encoding=\"UTF-8\"?>\\r\\n\\r\\n<KOVASTRATA2FREE '), t[:80]\n"
        "assert t.endswith(b'\\r\\n') and t.count(b'\\n') == t.count(b'\\r\\n')\n"
        "assert b'presetName=\"RoundTrip\"' in t\n"
        "print('ok')\n";

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { python.getFullPathName(), "-c", script, zip.getFullPathName() }));
    // Reads until the child closes its output, so the exit code is asked for after the script has
    // run.
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.startsWith ("ok")) << output;
}

TEST (PresetArchive, AFailedWriteKeepsTheOldPresetAndLeavesNoStrayFile)
{
    const ScratchFolder scratch;
    const auto zip = scratch.getFolder().getChildFile ("Lead.zip");
    ASSERT_TRUE (PresetArchive::write (*smallState ("Lead"), zip, "Lead.kovapreset"));

    // Raw bytes are kept rather than a parsed state, so even a rewrite that parses the same could
    // show up as a change.
    juce::MemoryBlock before;
    zip.loadFileAsData (before);

    // The writer's own failures (a full disk half-way, say) are FileReplace's tests; here the
    // archive passes the writer's errno on and changes nothing.
    const auto result = PresetArchive::write (*smallState ("Other"), zip, "Lead.kovapreset",
                                              [] (const juce::File&, const juce::MemoryBlock&) { return FileReplace::Result { ENOSPC }; });
    EXPECT_EQ (result.error, ENOSPC);

    juce::MemoryBlock after;
    zip.loadFileAsData (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (allFilesIn (scratch.getFolder()), juce::StringArray ({ "Lead.zip" }));
}

// The save dialog takes any name a file may have; the entry is read by index, never as a path.
TEST (PresetArchive, ReadsBackEveryNameASaveGivesIt)
{
    const ScratchFolder scratch;
    std::string longest;

    // Each round adds one character of two bytes: 123 * 2 = 246, and 5 letters and the 4 of ".zip"
    // make 255.
    for (int i = 0; i < 123; ++i)
        longest += "\xc3\xa9";

    longest += "abcde";  // with ".zip", the 255 bytes a file's name may have

    for (const auto& name : { juce::String ("a:b"), juce::String ("a..b"), juce::String ("a\\b"), juce::String ("..."),
                              juce::String (".."), juce::String (".hidden"), juce::String ("C:\\x"),
                              juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f \xe2\x99\xab"),
                              juce::String::fromUTF8 (longest.c_str()) })
    {
        // With the ending added, ".." becomes "...zip", an ordinary file name and not the parent
        // folder.
        const auto zip = scratch.getFolder().getChildFile (name + ".zip");
        // The limit counts bytes, not characters, so the accented name is measured as UTF-8.
        ASSERT_LE (zip.getFileName().getNumBytesAsUTF8(), (size_t) 255) << name;
        const auto state = smallState (name);

        ASSERT_TRUE (PresetArchive::write (*state, zip, PresetArchive::entryNameFor (zip))) << name;
        const auto read = PresetArchive::read (zip);
        ASSERT_NE (read, nullptr) << name;
        EXPECT_TRUE (read->isEquivalentTo (state.get(), false)) << name;
    }
}

TEST (PresetArchive, RefusesHostileArchives)
{
    // A fixture that is wrongly accepted is reported by name, and the loop goes on to the rest.
    for (const auto& c : PresetArchiveFixtures::hostileArchives())
        EXPECT_EQ (PresetArchive::readFromData (c.archive, "Fixture"), nullptr) << c.name;
}

TEST (PresetArchive, ReadsRenamedArchivesAndUtf16AndPrefersTheEntryNamedAfterTheArchive)
{
    using namespace PresetArchiveFixtures;

    // Renamed on disk: the first entry still loads.
    const auto renamed = PresetArchive::readFromData (archiveOfText ("Old.kovapreset", validText ("Old")), "New");
    ASSERT_NE (renamed, nullptr);
    EXPECT_EQ (renamed->getStringAttribute ("presetName"), "Old");

    // The wanted entry comes second, and the first also has a preset's extension in capitals, so a
    // reader that just took the first match would return "Other".
    const auto both = archiveOf ({ { "Other.KOVAPRESET", bytesOf (validText ("Other")) },
                                   { "Lead.kovapreset", bytesOf (validText ("Lead")) } });
    const auto preferred = PresetArchive::readFromData (both, "Lead");
    ASSERT_NE (preferred, nullptr);
    EXPECT_EQ (preferred->getStringAttribute ("presetName"), "Lead");

    const auto utf16 = PresetArchive::readFromData (utf16Archive ("Wide"), "Wide");
    ASSERT_NE (utf16, nullptr);
    EXPECT_EQ (utf16->getStringAttribute ("presetName"), "Wide");
}

TEST (PresetArchive, RefusesFilesPastTheArchiveCap)
{
    const ScratchFolder scratch;
    const auto zip = scratch.getFolder().getChildFile ("Huge.zip");
    auto data = PresetArchiveFixtures::archiveOfText ("Huge.kovapreset", PresetArchiveFixtures::validText ("Huge"));
    ASSERT_TRUE (zip.replaceWithData (data.getData(), data.getSize()));
    // Loading once before the padding shows that the later refusal comes from the size and not
    // from a bad archive.
    ASSERT_NE (PresetArchive::read (zip), nullptr);

    // No preset is that large: the file is refused before it is read as an archive.
    juce::MemoryBlock padding ((size_t) PresetArchive::maxArchiveBytes, true);
    // The padding alone is as long as the cap, so the file ends up over it by the length of the
    // real archive.
    ASSERT_TRUE (zip.appendData (padding.getData(), padding.getSize()));
    EXPECT_EQ (PresetArchive::read (zip), nullptr);
    EXPECT_EQ (PresetArchive::read (scratch.getFolder().getChildFile ("missing.zip")), nullptr);
}

TEST (PresetArchive, AFifoOrADeviceInAPresetsPlaceIsRefusedWithoutBlocking)
{
    const ScratchFolder scratch;
    const auto fifo = scratch.getFolder().getChildFile ("Waiting.zip");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // An empty result means the read did not finish in ten seconds. The file is captured by value,
    // so the call holds no reference to this test's locals.
    const auto refused = resultWithin (std::chrono::seconds (10), [fifo] { return PresetArchive::read (fifo) == nullptr; });
    ASSERT_TRUE (refused.has_value()) << "blocked on a FIFO";
    EXPECT_TRUE (*refused);
    // This device never reaches an end, so reading it to the end would not return.
    EXPECT_EQ (PresetArchive::read (juce::File ("/dev/zero")), nullptr);
    EXPECT_EQ (PresetArchive::read (scratch.getFolder()), nullptr);
}

//==============================================================================
// Two processes save "Alpha" and "Beta" into one folder at once, as two hosts with the plug-in
// open do. Each runs the worker below, a test only this one starts.
namespace
{
    constexpr int savesPerProcess = 200;

    juce::String environment (const char* name)
    {
        // An unset variable becomes an empty string, which the worker's first assertion rejects.
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }
}

// The DISABLED_ prefix keeps this out of an ordinary run, where the two variables are not set and
// the first assertion would fail.
TEST (PresetArchiveWorker, DISABLED_SavesOneNameAndReadsEachSaveBack)
{
    const juce::File folder (environment ("KOVA_SAVE_FOLDER"));
    const auto name = environment ("KOVA_SAVE_NAME");
    ASSERT_TRUE (folder.isDirectory() && name.isNotEmpty());

    const auto zip = folder.getChildFile (name + ".zip");
    int failed = 0, wrong = 0;

    for (int round = 0; round < savesPerProcess; ++round)
    {
        // The round goes into a name the state's reader keeps.
        auto state = smallState (name);
        // Round 137 is stored as 0.137; the check below multiplies by 1000 and rounds, which gives
        // 137 again.
        state->setAttribute ("seq_gate", round / 1000.0);

        if (! PresetArchive::write (*state, zip, PresetArchive::entryNameFor (zip)))
        {
            // A failed save is not read back: the file would still hold an earlier round and be
            // counted as wrong too.
            ++failed;
            continue;
        }

        // Only this process saves this name: what it reads is what it saved last.
        const auto read = PresetArchive::read (zip);

        // A missing gate reads as -1, which becomes -1000 and matches no round.
        if (read == nullptr || read->getStringAttribute ("presetName") != name
            || juce::roundToInt (read->getDoubleAttribute ("seq_gate", -1.0) * 1000.0) != round)
            ++wrong;
    }

    // The parent test searches the output for this exact wording, so the two must change together.
    std::cout << "failed " << failed << " wrong " << wrong << std::endl;
    EXPECT_EQ (failed, 0);
    EXPECT_EQ (wrong, 0);
}

TEST (PresetArchive, TwoProcessesSavingIntoOneFolderEachReadBackWhatTheySaved)
{
    const ScratchFolder scratch;
    // This link leads to the running test program, so the workers are the same build.
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget();
    setenv ("KOVA_SAVE_FOLDER", scratch.getFolder().getFullPathName().toRawUTF8(), 1);

    std::vector<std::unique_ptr<juce::ChildProcess>> workers;

    for (const auto* name : { "Alpha", "Beta" })
    {
        // Set before each start, because a child gets a copy of the environment as it is then; the
        // change to "Beta" does not reach the first worker.
        setenv ("KOVA_SAVE_NAME", name, 1);
        workers.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (workers.back()->start (juce::StringArray { self.getFullPathName(), "--gtest_also_run_disabled_tests",
                                                                 "--gtest_filter=PresetArchiveWorker.*" }));
    }

    // Output is collected only after both have started; waiting inside the loop above would run
    // them one after the other.
    for (auto& worker : workers)
    {
        const auto output = worker->readAllProcessOutput();
        EXPECT_EQ (worker->getExitCode(), 0u) << output;
        // An exit code of 0 could also come from a run whose filter matched no test; this line
        // proves that the worker did its rounds.
        EXPECT_TRUE (output.contains ("failed 0 wrong 0")) << output;
    }

    unsetenv ("KOVA_SAVE_FOLDER");
    unsetenv ("KOVA_SAVE_NAME");
    EXPECT_EQ (allFilesIn (scratch.getFolder()), juce::StringArray ({ "Alpha.zip", "Beta.zip" })) << "no temporary stays";
}

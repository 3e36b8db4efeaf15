/*
 * Checks how PluginSettingState finds, reads, limits and writes the plug-in's settings, an XML
 * file whose PROPERTIES root holds VALUE elements. The PluginSettings fixture redirects
 * XDG_CONFIG_HOME, so a test plants a file through writeSettings or writeRawSettings, lets an
 * instance load and save it, and then reads the result back from disk with storedKeys and
 * storedValue. Later tests put FIFOs, devices, links, over-long or cut-off text in the file's
 * place, and then let several instances, a held SaveLock or two worker processes compete for it.
 * The environment is shared by the whole process, so the path has to be redirected before
 * settingsFile is asked for and put back after the test.
 */
#include <gtest/gtest.h>

#include "SettingsSaveRounds.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "common/SaveLock.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/PluginSettingState.h"
#include "support/HostileText.h"
#include "support/ScratchFolder.h"
#include "support/Watchdog.h"

namespace
{
/** Points XDG_CONFIG_HOME at a fresh scratch folder for one test and restores it afterwards. */
class PluginSettings : public ::testing::Test
{
protected:
    // Runs before the test body, so PluginSettingState resolves its paths below the scratch folder
    // from the first call on.
    void SetUp() override
    {
        // getenv gives null for an unset variable, which must not reach a std::string. The copy is
        // taken before setenv replaces the value.
        if (const auto* old = std::getenv ("XDG_CONFIG_HOME"))
            oldConfigHome = old;

        setenv ("XDG_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        // A variable that was unset before comes back as an empty one. The path lookup treats both
        // alike and falls back to .config in the home folder, as
        // SettingsFileLivesInTheXdgConfigFolder shows.
        setenv ("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
    }

    juce::File configHome() const { return scratch.getFolder(); }
    // Asked for anew at each use instead of being kept, so it follows a test that changes
    // XDG_CONFIG_HOME midway.
    juce::File settingsFile() const { return PluginSettingState::getSettingsFile(); }

    // Writes the entries in the order given, in the layout the plug-in reads. XmlElement escapes
    // the values, so text that has to reach the file unescaped or malformed goes through
    // writeRawSettings. A failed ASSERT ends just this helper: the test is marked failed but runs
    // on.
    void writeSettings (const std::vector<std::pair<juce::String, juce::String>>& entries) const
    {
        juce::XmlElement root ("PROPERTIES");

        for (const auto& [key, value] : entries)
        {
            auto* e = root.createNewChildElement ("VALUE");
            e->setAttribute ("name", key);
            e->setAttribute ("val", value);
        }

        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (root.writeTo (settingsFile()));
    }

    // Puts text in the file's place without checking that it is XML, which is how the tests plant
    // damaged, oversized and hand-escaped files.
    void writeRawSettings (const juce::String& text) const
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    /** The keys of the settings file in file order; empty when it does not parse. */
    juce::StringArray storedKeys() const
    {
        juce::StringArray keys;

        if (const auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                keys.add (e->getStringAttribute ("name"));

        return keys;
    }

    // Takes the first VALUE with this name. An empty result can mean a missing key, a file that
    // does not parse or a value that is itself empty, so tests that care which it is look at
    // storedKeys as well.
    juce::String storedValue (const juce::String& key) const
    {
        if (const auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                if (e->getStringAttribute ("name") == key)
                    return e->getStringAttribute ("val");

        return {};
    }

    // Expected folder defaults are built from JUCE's documents folder, not from configHome,
    // because XDG_CONFIG_HOME does not decide where presets go by default.
    static juce::String documents (const juce::String& relative)
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (relative).getFullPathName();
    }

    // Outlives TearDown, since GoogleTest destroys the fixture after it, so the folder is still
    // there while the variable is being restored.
    ScratchFolder scratch;
    std::string oldConfigHome;
};

// Yields -1, which is no valid note, when the property is missing. The cast also turns text such
// as "20" into 20, so a test that cares about the stored type has to check it separately.
int midiMapNote (const PluginSettingState& s, const char* key)
{
    return (int) s.midiMapStateTree.getProperty (key, -1);
}
} // namespace

//==============================================================================
TEST_F (PluginSettings, SettingsFileLivesInTheXdgConfigFolder)
{
    EXPECT_EQ (settingsFile(), configHome().getChildFile ("KOVA-Plugins/KOVA-Strata2 free.ini"));
    EXPECT_EQ (PluginSettingState::getSettingsBackupFile(), configHome().getChildFile ("KOVA-Plugins/KOVA-Strata2 free.ini.bak"));

    const auto home = juce::File (juce::String::fromUTF8 (std::getenv ("HOME")));

    // The XDG rules ask for an absolute path, so an empty or relative value counts as no value and
    // the lookup goes to .config below HOME.
    for (const auto* unusable : { "", "relative/config" })
    {
        setenv ("XDG_CONFIG_HOME", unusable, 1);
        EXPECT_EQ (settingsFile(), home.getChildFile (".config/KOVA-Plugins/KOVA-Strata2 free.ini")) << unusable;
    }

    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (settingsFile(), home.getChildFile (".config/KOVA-Plugins/KOVA-Strata2 free.ini"));
}

TEST_F (PluginSettings, ConstructionResolvesTheFolderTreeAndTouchesNoFile)
{
    // No loadSettings here: presetLocation is still empty after construction and gets its default
    // at the load, while the other preset folders and the notes have theirs at once.
    const PluginSettingState s;

    EXPECT_EQ (s.presetLocation.toString(), "");
    EXPECT_EQ (s.getPresetName(), "Preset");
    EXPECT_EQ (s.stepLfoPresetFolder, documents ("KOVA-Plugins/KOVA-StepLFO3"));
    EXPECT_EQ (s.mpeEnvPresetFolder, documents ("KOVA-Plugins/KOVA-MPENV2"));

    // Listed in the index order of midiFxPresetFolders, so entry 0 is Octave and entry 9 is Rack.
    // The loop below takes its bound from that member, so the two must stay the same length.
    const char* const fx[] = { "Octave", "Transpose", "Harmonizer", "Scale", "Velocity",
                               "Note Chance", "Note Echo", "Midi Ctrl", "Midi CC", "Rack" };

    for (size_t i = 0; i < s.midiFxPresetFolders.size(); ++i)
        EXPECT_EQ (s.midiFxPresetFolders[i], documents (juce::String ("KOVA-Plugins/KOVA-MidiFX/") + fx[i])) << i;

    EXPECT_EQ (midiMapNote (s, "midimap_tp"), 60);
    EXPECT_EQ (midiMapNote (s, "midimap_snap"), 36);
    EXPECT_EQ (midiMapNote (s, "midimap_trig"), 48);

    EXPECT_FALSE (configHome().getChildFile ("KOVA-Plugins").exists());
    // Looks in the documents folder of the account that runs the test, so it fails if a folder of
    // this name is already there.
    EXPECT_FALSE (juce::File (documents ("KOVA-Plugins")).exists());
}

TEST_F (PluginSettings, WithoutAFileEveryMemberKeepsItsDefaultAndNothingIsCreated)
{
    {
        PluginSettingState s;
        s.loadSettings();

        EXPECT_EQ (s.presetLocation.toString(), documents ("KOVA-Plugins/KOVA-Strata2_free"));
        EXPECT_FALSE (s.openGlOn);
        EXPECT_EQ (s.getWindowSize(), std::make_pair (1140, 650));
        EXPECT_EQ (s.windowScaleFactor, 1.0f);
        EXPECT_TRUE (s.resizeCorner);
        EXPECT_EQ (s.colorMode, 1);
        EXPECT_EQ (midiMapNote (s, "midimap_tp"), 60);
        EXPECT_EQ (midiMapNote (s, "midimap_snap"), 36);
        EXPECT_EQ (midiMapNote (s, "midimap_trig"), 48);
        EXPECT_EQ (s.stepLfoPresetFolder, documents ("KOVA-Plugins/KOVA-StepLFO3"));
        EXPECT_EQ (s.midiFxPresetFolders[9], documents ("KOVA-Plugins/KOVA-MidiFX/Rack"));
    }

    // Checked after the block has destroyed the instance, so a file written by the destructor
    // would be noticed as well as one written by the load.
    EXPECT_FALSE (configHome().getChildFile ("KOVA-Plugins").exists());
    EXPECT_FALSE (juce::File (documents ("KOVA-Plugins")).exists());
}

TEST_F (PluginSettings, FirstSaveWritesAllKeysInOrder)
{
    PluginSettingState s;
    s.loadSettings();
    s.saveSettings();

    // Twelve fixed keys and the ten effect folders below make 22, the count that later tests
    // expect after a save over an unreadable file. Order matters, because the two arrays are
    // compared element by element.
    juce::StringArray expected { "presetLocation", "openglonoff", "window_width", "window_height",
                                 "window_scalefactor", "resize_rightcorner", "colorMode", "midimap_tp",
                                 "midimap_snap", "midimap_trig", "presetLocation_steplfo", "presetLocation_mpe" };

    for (int n = 1; n <= 10; ++n)
        expected.add ("presetLocation_midifx" + juce::String (n));

    EXPECT_EQ (storedKeys(), expected);
    EXPECT_EQ (storedValue ("presetLocation"), documents ("KOVA-Plugins/KOVA-Strata2_free"));
    EXPECT_EQ (storedValue ("midimap_trig"), "48");
    // The default preset path has been written as text by now, but saving a path must not create
    // the folder it names.
    EXPECT_FALSE (juce::File (documents ("KOVA-Plugins")).exists());
}

TEST_F (PluginSettings, EveryKeySurvivesASaveAndALoad)
{
    // Builds absolute paths, since a relative one would be dropped at the load. The folders are
    // not created: a stored path is accepted without existing.
    const auto folder = [this] (const juce::String& name) { return configHome().getChildFile (name).getFullPathName(); };

    {
        PluginSettingState s;
        s.loadSettings();
        s.presetLocation = folder ("presets");
        s.openGlOn = true;
        s.setWindowSize (1000, 570);
        // 1.3 has no exact binary form, so the exact comparison after the load shows that the text
        // in the file carries enough digits to give the same float back.
        s.windowScaleFactor = 1.3f;
        s.resizeCorner = false;
        s.colorMode = 0;
        s.midiMapStateTree.setProperty ("midimap_tp", 10, nullptr);
        // Above 127, the highest MIDI note, yet within what the load accepts: the table of stored
        // values below keeps 129 and refuses 130.
        s.midiMapStateTree.setProperty ("midimap_snap", 128, nullptr);
        // Stored as text on purpose. The load has to hand back a real integer, which the isInt
        // check further down confirms, since midiMapNote alone would accept either type.
        s.midiMapStateTree.setProperty ("midimap_trig", "20", nullptr);
        s.stepLfoPresetFolder = folder ("step lfo");
        s.mpeEnvPresetFolder = folder ("envelopes");

        for (size_t i = 0; i < s.midiFxPresetFolders.size(); ++i)
            s.midiFxPresetFolders[i] = folder ("fx" + juce::String ((int) i));

        s.saveSettings();
    }

    PluginSettingState s;
    s.loadSettings();

    EXPECT_EQ (s.presetLocation.toString(), folder ("presets"));
    EXPECT_TRUE (s.openGlOn);
    EXPECT_EQ (s.getWindowSize(), std::make_pair (1000, 570));
    EXPECT_EQ (s.windowScaleFactor, 1.3f);
    EXPECT_FALSE (s.resizeCorner);
    EXPECT_EQ (s.colorMode, 1) << "the colour mode is written but never read back";
    EXPECT_EQ (midiMapNote (s, "midimap_tp"), 10);
    EXPECT_EQ (midiMapNote (s, "midimap_snap"), 128);
    EXPECT_EQ (midiMapNote (s, "midimap_trig"), 20);
    EXPECT_TRUE (s.midiMapStateTree.getProperty ("midimap_trig").isInt());
    EXPECT_EQ (s.stepLfoPresetFolder, folder ("step lfo"));
    EXPECT_EQ (s.mpeEnvPresetFolder, folder ("envelopes"));

    for (size_t i = 0; i < s.midiFxPresetFolders.size(); ++i)
        EXPECT_EQ (s.midiFxPresetFolders[i], folder ("fx" + juce::String ((int) i))) << i;
}

TEST_F (PluginSettings, AStoredWidthEqualToTheDefaultKeepsTheDefaultHeight)
{
    // The stored height of 452 is ignored because the width beside it is the default 1140: the
    // size comes back as 1140x650, not 1140x452.
    writeSettings ({ { "window_width", "1140" }, { "window_height", "452" } });
    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.getWindowSize(), std::make_pair (1140, 650));
}

TEST_F (PluginSettings, NoStoredWidthMeansTheDefaultSize)
{
    PluginSettingState s;
    // A width of 0 stands for no chosen size, so the height of 17 beside it must not show up
    // either. Both the getter and the file then give 1140x650.
    s.windowWidth = 0;
    s.windowHeight = 17;
    EXPECT_EQ (s.getWindowSize(), std::make_pair (1140, 650));

    s.saveSettings();
    EXPECT_EQ (storedValue ("window_width"), "1140");
    EXPECT_EQ (storedValue ("window_height"), "650");

    // The width is still 0 here, as the save wrote the default without adopting it, so this call
    // is a change and sets 1140x500. The next call repeats the width 1140, so its height of 400 is
    // dropped.
    s.setWindowSize (1140, 500);
    s.setWindowSize (1140, 400);
    EXPECT_EQ (s.getWindowSize(), std::make_pair (1140, 500)) << "the same width changes nothing";
}

//==============================================================================
struct StoredValueCase
{
    // Serves twice: as the name written to the file and as the choice of the member that readBack
    // looks at.
    const char* key;
    // The value as the load should see it; writeSettings does the escaping.
    const char* text;
    const char* expected;  // what the member reads back, as text
};

// GoogleTest prints a failing parameter with this operator. Without it the struct would be shown
// as raw bytes, which say nothing about the key or the text.
std::ostream& operator<< (std::ostream& os, const StoredValueCase& c)
{
    return os << c.key << "=\"" << c.text << "\"";
}

class UntrustedSettingsValue : public PluginSettings,
                               public ::testing::WithParamInterface<StoredValueCase>
{
protected:
    // Turns the member behind a key into text, so one table can cover floats, flags, sizes, notes
    // and paths. Folder defaults depend on the account and become the word "default". A key
    // without a branch gives "?", which matches no expected value, so a new case that lacks a
    // branch fails.
    static juce::String readBack (const PluginSettingState& s, const juce::String& key)
    {
        // Has to come before the prefix test on the next line, which would otherwise catch this
        // key too and return a size such as 1140x650.
        if (key == "window_scalefactor")   return juce::String (s.windowScaleFactor);
        // Width and height are read back as a pair because one bad half discards the other: a
        // height of 0 beside the valid width 1000 gives 1140x650.
        if (key.startsWith ("window_"))    return juce::String (s.getWindowSize().first) + "x" + juce::String (s.getWindowSize().second);
        if (key == "openglonoff")          return s.openGlOn ? "1" : "0";
        if (key == "resize_rightcorner")   return s.resizeCorner ? "1" : "0";
        if (key.startsWith ("midimap_"))   return s.midiMapStateTree.getProperty (key).toString();
        if (key == "presetLocation")       return s.presetLocation.toString() == documents ("KOVA-Plugins/KOVA-Strata2_free") ? "default" : s.presetLocation.toString();
        if (key == "presetLocation_mpe")   return s.mpeEnvPresetFolder == documents ("KOVA-Plugins/KOVA-MPENV2") ? "default" : s.mpeEnvPresetFolder;
        return "?";
    }
};

// Writes the one value under test and compares what the load made of it. Width and height go in
// with a valid partner, 570 or 1000, so a return to the default size can be blamed on the tested
// half.
TEST_P (UntrustedSettingsValue, FallsBackOrIsLimited)
{
    const auto& c = GetParam();

    if (juce::String (c.key) == "window_height")
        writeSettings ({ { "window_width", "1000" }, { c.key, c.text } });
    else if (juce::String (c.key) == "window_width")
        writeSettings ({ { c.key, c.text }, { "window_height", "570" } });
    else
        writeSettings ({ { c.key, c.text } });

    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (readBack (s, c.key), c.expected);
}

// Two outcomes are told apart. A finite scale out of range is limited, 10 to 8 and 0.1 to 0.4,
// whereas text that is no finite number gives the default 1: "-inf" does not become 0.4, nor
// "1e400" 8. Sizes and notes are not limited but replaced by their default, as with note 130,
// which becomes 60 and not 129. An unknown word for a flag leaves its default, so "garbage" keeps
// the resize corner on.
INSTANTIATE_TEST_SUITE_P (PluginSettingState, UntrustedSettingsValue, ::testing::Values (
    StoredValueCase { "window_scalefactor", "10", "8" },
    StoredValueCase { "window_scalefactor", "0.1", "0.4" },
    StoredValueCase { "window_scalefactor", " 1.5 ", "1.5" },
    StoredValueCase { "window_scalefactor", "abc", "1" },
    StoredValueCase { "window_scalefactor", "", "1" },
    StoredValueCase { "window_scalefactor", "1.5x", "1" },
    StoredValueCase { "window_scalefactor", "nan", "1" },
    StoredValueCase { "window_scalefactor", "-inf", "1" },
    StoredValueCase { "window_scalefactor", "1e400", "1" },
    StoredValueCase { "window_width", "1000", "1000x570" },
    StoredValueCase { "window_width", "wide", "1140x650" },
    StoredValueCase { "window_width", "-1000", "1140x650" },
    StoredValueCase { "window_width", "99999999999", "1140x650" },
    StoredValueCase { "window_width", "12.5", "1140x650" },
    StoredValueCase { "window_height", "0", "1140x650" },
    StoredValueCase { "window_height", "60000", "1140x650" },
    StoredValueCase { "openglonoff", "true", "1" },
    StoredValueCase { "openglonoff", "yes", "0" },
    StoredValueCase { "resize_rightcorner", "0", "0" },
    StoredValueCase { "resize_rightcorner", "garbage", "1" },
    StoredValueCase { "midimap_tp", "129", "129" },
    StoredValueCase { "midimap_tp", "130", "60" },
    StoredValueCase { "midimap_snap", "-1", "36" },
    StoredValueCase { "midimap_trig", "C3", "48" },
    StoredValueCase { "midimap_trig", "2147483647", "48" },
    StoredValueCase { "presetLocation", "relative/folder", "default" },
    StoredValueCase { "presetLocation", "", "default" },
    StoredValueCase { "presetLocation", "/some/folder", "/some/folder" },
    StoredValueCase { "presetLocation_mpe", "C:", "default" }));

//==============================================================================
class CorruptSettingsFile : public PluginSettings,
                            public ::testing::WithParamInterface<const char*>
{
};

// Follows a damaged file through three stages: a load and close that change nothing, a first save
// that copies it to the backup and writes a full new file, and a second save that must leave that
// backup alone.
TEST_P (CorruptSettingsFile, LoadsDefaultsAndIsCopiedBeforeTheFirstSave)
{
    const juce::String corrupt (GetParam());
    writeRawSettings (corrupt);

    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowScaleFactor, 1.0f);
        EXPECT_EQ (midiMapNote (s, "midimap_tp"), 60);
    }

    EXPECT_EQ (settingsFile().loadFileAsString(), corrupt) << "loading and closing leave the file alone";
    EXPECT_FALSE (PluginSettingState::getSettingsBackupFile().exists());

    // A fresh instance, because the one above had to be destroyed without a save to show that
    // closing does not write.
    PluginSettingState s;
    s.loadSettings();
    // The corner is on by default, so switching it off is a real change and saves at once.
    s.setResizeCorner (false);

    EXPECT_EQ (PluginSettingState::getSettingsBackupFile().loadFileAsString(), corrupt);
    // Nothing could be taken over from the damaged file, so the save writes the complete set of 22
    // keys instead of just the changed one.
    EXPECT_EQ (storedKeys().size(), 22);
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");

    // The file is readable by now. If this save copied it as well, the backup would lose the
    // user's original text.
    s.setWindowScaleFactor (2.0f);
    EXPECT_EQ (PluginSettingState::getSettingsBackupFile().loadFileAsString(), corrupt) << "only the unreadable file is copied";
    EXPECT_EQ (storedValue ("window_scalefactor"), "2.0");
}

// The third case is well-formed XML with another program's root element. It counts as unreadable
// too, so it is copied and replaced rather than merged into.
INSTANTIATE_TEST_SUITE_P (PluginSettingState, CorruptSettingsFile, ::testing::Values (
    "this is not a settings file",
    "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"window_width\" val=\"1000\"",
    "<?xml version=\"1.0\"?><OTHERAPP><VALUE name=\"window_width\" val=\"1000\"/></OTHERAPP>",
    ""));

// A file that exists but cannot be opened for reading may hold good settings, and it cannot be
// copied first. The save must therefore leave it alone, which the original text shows once reading
// is allowed again.
TEST_F (PluginSettings, AFileThatCannotBeReadIsNeverOverwritten)
{
    // Root may read the file whatever its mode, so the failure this test needs could not be
    // produced.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop root";

    writeSettings ({ { "window_scalefactor", "2" } });
    const auto original = settingsFile().loadFileAsString();
    // Mode 0200 takes away reading but keeps writing for the owner, so the file's own mode does
    // not stop a write: the save itself has to hold back.
    ASSERT_EQ (chmod (settingsFile().getFullPathName().toRawUTF8(), 0200), 0);

    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowScaleFactor, 1.0f);
        s.setResizeCorner (false);
    }

    // Reading has to be allowed again before the content can be compared.
    ASSERT_EQ (chmod (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (settingsFile().loadFileAsString(), original);
}

TEST_F (PluginSettings, AnUnreadableFileIsNotOverwrittenWhenItsCopyFails)
{
    writeRawSettings ("not a settings file");
    const auto backup = PluginSettingState::getSettingsBackupFile();
    // Creates a folder with a file inside at the backup's path. A file can neither be written
    // there nor be renamed over it, so the copy fails.
    ASSERT_TRUE (backup.getChildFile ("occupied").create().wasOk());

    PluginSettingState s;
    s.loadSettings();
    s.setResizeCorner (false);
    // A second attempt, because the failed copy of the first must not be taken as done: the
    // unreadable file still has no backup.
    s.saveSettings();

    EXPECT_EQ (settingsFile().loadFileAsString(), "not a settings file");
    EXPECT_TRUE (backup.isDirectory());

    // With the obstacle gone, the same instance makes the copy and then writes the change it has
    // held since setResizeCorner, so the earlier failures lost nothing.
    ASSERT_TRUE (backup.deleteRecursively());
    s.saveSettings();
    EXPECT_EQ (backup.loadFileAsString(), "not a settings file");
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
}

//==============================================================================
namespace
{
    /** Builds a processor (which reads the settings file) on a thread of its own; the scale it
        read, or nothing when the construction had not returned after a generous wait. */
    std::optional<float> scaleReadByANewProcessor()
    {
        // The lambda captures nothing, so it refers to no variable of the test if it is still
        // running when the wait ends. The float is copied out before the processor is destroyed,
        // and that destruction counts towards the 20 seconds too.
        return resultWithin (std::chrono::seconds (20), []
        {
            const auto processor = std::make_unique<Kovastrata2_freeAudioProcessor>();
            return processor->windowScaleFactor;
        });
    }
}

// Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
// processor is therefore built under a time limit, and the file type is checked afterwards to show
// that the load did not replace the FIFO.
TEST_F (PluginSettings, AFifoInTheFilesPlaceGivesDefaultsWithoutBlockingAndIsLeftAlone)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ (mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);

    const auto scale = scaleReadByANewProcessor();
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE (scale.has_value()) << "the constructor blocked on a FIFO";
    EXPECT_EQ (*scale, 1.0f);

    struct stat info {};
    ASSERT_EQ (stat (settingsFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));

    // A save replaces the FIFO with a real file; a FIFO holds no settings to keep a copy of.
    PluginSettingState s;
    s.loadSettings();
    s.setResizeCorner (false);
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
    EXPECT_FALSE (PluginSettingState::getSettingsBackupFile().exists());
}

TEST_F (PluginSettings, AnAcceptedFileIsRewrittenWithinTheCapAndReadsBackTheSame)
{
    // Every folder at the longest a path can be and the most values of keys the plug-in does not
    // use, all in a character that takes ten bytes when written again ("&#1114109;").
    const auto widest = [] (int length) { return juce::String::repeatedString (juce::String::charToString (0x10fffd), length); };
    // Three folder keys here and ten effect folders below give thirteen paths of the greatest
    // length.
    juce::StringArray folderKeys { "presetLocation", "presetLocation_steplfo", "presetLocation_mpe" };

    for (int i = 1; i <= PluginSettingState::numMidiFxPresetFolders; ++i)
        folderKeys.add ("presetLocation_midifx" + juce::String (i));

    // Written raw: JUCE's writer would itself escape them.
    juce::String text ("<PROPERTIES>");
    const auto add = [&text] (const juce::String& key, const juce::String& value) { text << "<VALUE name=\"" << key << "\" val=\"" << value << "\"/>"; };

    // The character takes 4 bytes in UTF-8, so a path of one slash and 4095 of them has 16381
    // bytes here and 40951 once each is written as a ten-byte reference. Thirteen such paths grow
    // from about 213 kB to about 532 kB.
    for (const auto& key : folderKeys)
        add (key, "/" + widest (4095));

    // In this file the hundred values take 4096 bytes each, about 410 kB. Rewritten they would
    // take 10240 each, over 1 MB together; the limit of 16 holds them to about 164 kB, which is
    // what lets the result stay below the cap.
    for (int i = 0; i < 100; ++i)
        add ("other" + juce::String (i), widest (1024));

    add ("long_value", widest (1025));
    writeRawSettings (text + "</PROPERTIES>");
    // A file above the cap would count as unreadable, and the test would then look at defaults
    // instead of at a rewrite.
    ASSERT_LE (settingsFile().getSize(), PluginSettingState::maxSettingsBytes) << "the file itself must be accepted";

    // Two flips force two saves, since a setter writes just real changes, and end at the value
    // that was loaded. The content therefore has no reason to differ between one call and the
    // next.
    const auto rewrite = []
    {
        PluginSettingState s;
        s.loadSettings();
        s.setResizeCorner (! s.resizeCorner);
        s.setResizeCorner (! s.resizeCorner);
    };

    rewrite();
    const auto first = settingsFile().loadFileAsString();
    EXPECT_LE (settingsFile().getSize(), PluginSettingState::maxSettingsBytes);
    EXPECT_TRUE (storedKeys().contains ("other15"));
    EXPECT_FALSE (storedKeys().contains ("other16")) << "at most 16 values of other keys are kept";
    EXPECT_FALSE (storedKeys().contains ("long_value"));
    EXPECT_EQ (storedValue ("presetLocation_midifx10"), "/" + widest (4095));

    // The second round reads what the first one wrote, references included. Equal text shows that
    // escaping does not pile up and that nothing more is dropped.
    rewrite();
    EXPECT_EQ (settingsFile().loadFileAsString(), first);
}

TEST_F (PluginSettings, HostileTextGivesDefaultsAtConstructionAndIsLeftAlone)
{
    // A valid scale of 2 stands before 200000 unclosed elements. A parser that recursed into each
    // could run out of stack, and one that kept what it had read so far would give 2 instead of
    // the default 1.
    const auto deep = "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"window_scalefactor\" val=\"2\"/>"
                      + juce::String::repeatedString ("<a>", 200000);

    juce::StringArray texts { deep };

    for (const auto& hostile : HostileText::documents ("PROPERTIES"))
        texts.add (juce::String::fromUTF8 (hostile.text.data(), (int) hostile.text.size()));

    for (const auto& text : texts)
    {
        writeRawSettings (text);
        // Read back from disk instead of using the text itself, so a difference made while writing
        // the file is not mistaken for one made by the processor.
        const auto before = settingsFile().loadFileAsString();

        const auto scale = scaleReadByANewProcessor();
        ASSERT_TRUE (scale.has_value()) << "the constructor did not return";
        EXPECT_EQ (*scale, 1.0f);
        EXPECT_EQ (settingsFile().loadFileAsString(), before);
    }
}

// JUCE gives attribute names that begin with base64: or xmlns: a meaning of their own. They are
// placed on the root and on the setting, and the setting must still read as 2. The value 3 is
// offered twice as a decoy: as a prefixed val in the last case, and in a VALUE nested in a foreign
// element, which is no direct child of the root.
TEST_F (PluginSettings, NamesJuceGivesAMeaningAreDroppedAtConstruction)
{
    for (const juce::String attributes : { " base64:val=\"-1.\"", " base64:a=\"4294967295.\"", " xmlns:k=\"u\" k:val=\"3\"" })
    {
        writeRawSettings ("<PROPERTIES" + attributes + "><VALUE name=\"window_scalefactor\" val=\"2\"" + attributes
                          + "/><foreign><VALUE name=\"window_scalefactor\" val=\"3\"/></foreign></PROPERTIES>");

        const auto scale = scaleReadByANewProcessor();
        ASSERT_TRUE (scale.has_value()) << "the constructor did not return";
        EXPECT_EQ (*scale, 2.0f) << attributes;
    }
}

TEST_F (PluginSettings, ACopyOfAnUnreadableFileIsBoundedAndOnlyOfARegularFile)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    // Reading /dev/zero never reaches an end, so a load or a copy without a limit would not
    // return.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (settingsFile(), false));

    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowScaleFactor, 1.0f);
        s.setResizeCorner (false);
    }

    EXPECT_FALSE (PluginSettingState::getSettingsBackupFile().exists()) << "a device is not copied";
    // A link to a device is treated differently from one to a regular file, which
    // ASaveThroughALinkWritesTheFileItNames expects to stay in place.
    EXPECT_FALSE (settingsFile().isSymbolicLink()) << "the save replaced the link, not the device";
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");

    // A regular file past the cap keeps its beginning, up to the cap.
    const auto large = std::string ((size_t) PluginSettingState::maxSettingsBytes + 4096, 'x');
    // 4096 bytes past the cap, so the backup's exact size below tells a copy that stopped at the
    // cap from a complete one.
    writeRawSettings (large);

    PluginSettingState s;
    s.loadSettings();
    s.setResizeCorner (false);

    const auto backup = PluginSettingState::getSettingsBackupFile();
    EXPECT_EQ (backup.getSize(), PluginSettingState::maxSettingsBytes);
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
    // The backup and the settings share this folder, so a temporary left over from writing either
    // would be found.
    EXPECT_EQ (backup.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*temp*").size(), 0);
}

//==============================================================================
TEST_F (PluginSettings, SettersSaveOnlyARealChange)
{
    PluginSettingState s;
    s.loadSettings();

    // Both calls repeat the values already held, true and 1, so not even a first file may appear.
    s.setResizeCorner (true);
    s.setWindowScaleFactor (1.0f);
    EXPECT_FALSE (settingsFile().exists());

    // Limited to 8 before it is kept and written, so the member and the file agree.
    s.setWindowScaleFactor (10.0f);
    EXPECT_EQ (s.windowScaleFactor, 8.0f);
    EXPECT_EQ (storedValue ("window_scalefactor"), "8.0");

    // NaN cannot be limited to a range, so the call is ignored and 8 stays.
    s.setWindowScaleFactor (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (s.windowScaleFactor, 8.0f);

    // Ordered comparisons with NaN are false, so a test of the kind "differs by more than" would
    // see no change here, and the scale could not leave NaN again.
    s.windowScaleFactor = std::numeric_limits<float>::quiet_NaN();
    s.setWindowScaleFactor (1.5f);
    EXPECT_EQ (s.windowScaleFactor, 1.5f) << "a NaN on the stored side counts as a change";
    EXPECT_EQ (storedValue ("window_scalefactor"), "1.5");
}

TEST_F (PluginSettings, MidiMapNotesAreWrittenOnSave)
{
    PluginSettingState s;
    s.loadSettings();
    // The note is changed directly in the tree and not through a setter that saves, so the test
    // asks for the save itself.
    s.midiMapStateTree.setProperty ("midimap_snap", 40, nullptr);
    s.saveSettings();
    EXPECT_EQ (storedValue ("midimap_snap"), "40");
}

TEST_F (PluginSettings, PresetNameIsMarkedModifiedOnce)
{
    PluginSettingState s;

    // An empty name falls back to "Preset" before the star is added. A star anywhere counts as the
    // mark, so "a*b" stays as it is, just like "Bass*".
    for (const auto& [before, after] : std::vector<std::pair<juce::String, juce::String>> {
             { "Preset", "Preset*" }, { "", "Preset*" }, { "Bass*", "Bass*" }, { "a*b", "a*b" } })
    {
        s.setPresetName (before);
        s.markPresetModified();
        EXPECT_EQ (s.getPresetName(), after) << before;
    }
}

TEST_F (PluginSettings, FoldersAreCreatedOnlyWhenAsked)
{
    const auto target = configHome().getChildFile ("Documents/KOVA-Plugins/KOVA-MidiFX/Note Echo");
    // None of the parent folders exist yet, so the whole chain has to be made. The second call
    // below finds it in place and must return the same folder.
    EXPECT_EQ (PluginSettingState::getOrCreateFolder (target.getFullPathName()), target);
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (PluginSettingState::getOrCreateFolder (target.getFullPathName()), target) << "an existing folder";

    // An empty juce::File is how a failure is reported, here for a path that is not absolute and
    // further down for one already taken by a plain file.
    EXPECT_EQ (PluginSettingState::getOrCreateFolder ("relative/folder"), juce::File());
    EXPECT_EQ (PluginSettingState::getOrCreateFolder (""), juce::File());

    const auto aFile = configHome().getChildFile ("plain.txt");
    ASSERT_TRUE (aFile.replaceWithText ("x"));
    EXPECT_EQ (PluginSettingState::getOrCreateFolder (aFile.getFullPathName()), juce::File());
}

//==============================================================================
// An earlier release writes a value whose text is XML as a child element, whatever its names;
// keys the plug-in does not use keep it whole, and a rewrite reads back the same.
TEST_F (PluginSettings, KeysItDoesNotUseKeepWhateverTheyHold)
{
    // Two of the values use the element names of the settings file itself, VALUE and PROPERTIES,
    // so a reader that searched below the top level would mistake their content for settings.
    const std::pair<const char*, const char*> others[] {
        { "otherState", "<STATE mode=\"a &amp; b\"><ITEM id=\"1\"/><ITEM id=\"2\">text</ITEM></STATE>" },
        { "otherValue", "<VALUE name=\"inner\" val=\"x\"/>" },
        { "otherProperties", "<PROPERTIES><VALUE name=\"deep\" val=\"1\"/></PROPERTIES>" },
    };

    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                       "  <VALUE name=\"window_scalefactor\" val=\"2\"/>\n"
                       "  <VALUE name=\"otherText\" val=\"plain &lt;text&gt;\"/>\n");

    // The value sits inside the element as a child and not in a val attribute, the form in which
    // JUCE's PropertiesFile stores text that parses as XML.
    for (const auto& [key, xml] : others)
        text << "  <VALUE name=\"" << key << "\">\n    " << xml << "\n  </VALUE>\n";

    writeRawSettings (text + "</PROPERTIES>\n");

    // Opens the file anew at each call, so it sees the latest save, and reads it through JUCE's
    // own class as a check that does not rely on PluginSettingState.
    const auto readByAnEarlierRelease = [this] (const char* key)
    {
        juce::PropertiesFile earlier (settingsFile(), {});
        return earlier.getValue (key);
    };

    for (int save = 0; save < 2; ++save)
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowScaleFactor, 2.0f);
        // The corner is on at the first load, so pass 0 switches it off; pass 1 loads it as off
        // and switches it on. Both are real changes, so both passes rewrite the file, the second
        // from the output of the first.
        ASSERT_TRUE (s.setResizeCorner (save == 1));

        EXPECT_EQ (readByAnEarlierRelease ("otherText"), "plain <text>") << save;

        for (const auto& [key, xml] : others)
        {
            const auto kept = juce::parseXML (readByAnEarlierRelease (key));
            ASSERT_NE (kept, nullptr) << key << " " << save;
            // Compared as trees, so indentation in the file does not matter; false means that the
            // order of attributes does.
            EXPECT_TRUE (kept->isEquivalentTo (juce::parseXML (juce::String (xml)).get(), false)) << key << " " << save;
        }
    }
}

TEST_F (PluginSettings, ASaveThroughALinkWritesTheFileItNames)
{
    const auto real = configHome().getChildFile ("dotfiles/strata.ini");
    ASSERT_TRUE (real.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (real.replaceWithText ("<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"2\"/></PROPERTIES>"));
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    // A relative target is resolved from the folder that holds the link, so ".." leads from the
    // settings folder back to configHome.
    ASSERT_EQ (symlink ("../dotfiles/strata.ini", settingsFile().getFullPathName().toRawUTF8()), 0);

    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.windowScaleFactor, 2.0f);
    ASSERT_TRUE (s.setResizeCorner (false));

    EXPECT_TRUE (settingsFile().isSymbolicLink());
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
    // The text is still "2". A scale written from the instance's own float would read "2.0".
    EXPECT_EQ (storedValue ("window_scalefactor"), "2") << "a key the save did not change keeps what the file holds";
    // A temporary file left beside the target would raise the count. The lock file there begins
    // with a dot and is left out by ignoreHiddenFiles.
    EXPECT_EQ (real.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
}

//==============================================================================
// Every instance writes only what it changed, over what the file holds when it saves.
TEST_F (PluginSettings, TwoInstancesKeepEachOthersChanges)
{
    const auto presets = configHome().getChildFile ("presets");
    // Both load before either saves, so each starts from defaults and knows nothing of the other's
    // changes.
    PluginSettingState first, second;
    first.loadSettings();
    second.loadSettings();

    ASSERT_TRUE (first.setWindowScaleFactor (2.0f));
    // This instance still holds a scale of 1. Writing its whole state would undo the 2 saved one
    // line earlier, and the next save by the first instance would likewise drop the folder.
    ASSERT_TRUE (second.setPickedPresetFolder (presets));
    ASSERT_TRUE (first.setResizeCorner (false));
    second.midiMapStateTree.setProperty ("midimap_snap", 40, nullptr);
    ASSERT_TRUE (second.saveSettings());

    PluginSettingState later;
    later.loadSettings();
    EXPECT_EQ (later.windowScaleFactor, 2.0f);
    EXPECT_EQ (later.presetLocation.toString(), presets.getFullPathName());
    EXPECT_FALSE (later.resizeCorner);
    EXPECT_EQ (midiMapNote (later, "midimap_snap"), 40);
    EXPECT_EQ (second.windowScaleFactor, 1.0f) << "an instance keeps its own values";
}

TEST_F (PluginSettings, ChangesMadeOutsideSinceTheLoadAreKeptAndOwnChangesWin)
{
    writeSettings ({ { "window_scalefactor", "1.5" }, { "window_width", "1000" }, { "window_height", "570" } });
    PluginSettingState s;
    s.loadSettings();

    // Replaces the file behind the instance's back, with other values for keys it has loaded and
    // with two keys it has not seen.
    writeSettings ({ { "window_scalefactor", "3" }, { "window_width", "1200" }, { "window_height", "700" },
                     { "presetLocation_mpe", "/outside/envelopes" }, { "otherProgram", "its value" } });

    s.setWindowSize (1100, 570);   // the same height as loaded: the size is still written whole
    ASSERT_TRUE (s.setResizeCorner (false));

    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
    EXPECT_EQ (storedValue ("window_width"), "1100");
    // Were just the changed width written, the file would pair 1100 with the outside height of
    // 700, a size nobody chose.
    EXPECT_EQ (storedValue ("window_height"), "570");
    // The instance still holds the 1.5 it loaded, but it did not change the scale itself, so the
    // outside 3 stays. Once it sets 2 below, its own change wins.
    EXPECT_EQ (storedValue ("window_scalefactor"), "3");
    EXPECT_EQ (storedValue ("presetLocation_mpe"), "/outside/envelopes");
    EXPECT_EQ (storedValue ("otherProgram"), "its value");

    ASSERT_TRUE (s.setWindowScaleFactor (2.0f));
    EXPECT_EQ (storedValue ("window_scalefactor"), "2.0");
    EXPECT_EQ (storedValue ("otherProgram"), "its value");
}

// The file is read again as strictly as at a load: what it became since is bounded, and an
// unreadable file is copied before the save replaces it.
TEST_F (PluginSettings, TheFileIsReadAgainByTheSameRulesAtEverySave)
{
    writeSettings ({ { "window_scalefactor", "2" } });
    PluginSettingState s;
    s.loadSettings();

    std::vector<std::pair<juce::String, juce::String>> many { { "window_scalefactor", "3" } };

    // Twenty foreign keys, four more than are kept. The first sixteen in file order, other0 to
    // other15, survive the save.
    for (int i = 0; i < 20; ++i)
        many.emplace_back ("other" + juce::String (i), "x");

    writeSettings (many);
    ASSERT_TRUE (s.setResizeCorner (false));
    EXPECT_TRUE (storedKeys().contains ("other15"));
    EXPECT_FALSE (storedKeys().contains ("other16")) << "at most 16 values of other keys are kept";
    EXPECT_EQ (storedValue ("window_scalefactor"), "3");

    // Cut off before the tag ends, so the save finds an unreadable file although the load found a
    // good one. It has to make the backup at this point and write all 22 keys from its own values:
    // the scale is the 2 from its load, not the 3 or the 4 that came later.
    writeRawSettings ("<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"4\"");
    ASSERT_TRUE (s.setResizeCorner (true));
    EXPECT_EQ (PluginSettingState::getSettingsBackupFile().loadFileAsString(), "<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"4\"");
    EXPECT_EQ (storedValue ("resize_rightcorner"), "1");
    EXPECT_EQ (storedValue ("window_scalefactor"), "2.0") << "an unreadable file holds nothing to keep";
    EXPECT_EQ (storedKeys().size(), 22);
}

//==============================================================================
// Another save holds the turn (here the test, through a descriptor of its own) for longer than a
// save waits: the save fails and changes nothing. Through a link, the turns are taken beside the
// file the link names, which a save to that file takes too.
TEST_F (PluginSettings, ASaveThatCannotHaveItsTurnInTimeFailsAndChangesNothing)
{
    const auto real = configHome().getChildFile ("dotfiles/strata.ini");
    writeSettings ({ { "window_scalefactor", "2" } });

    // Runs the same check for a plain file and for a linked one. The first argument is the file a
    // save really replaces, beside which the lock is taken; the second lists the names expected in
    // its folder while the lock is held.
    const auto refusedWhileHeld = [this] (const juce::File& replaced, const juce::StringArray& namesBeside)
    {
        PluginSettingState s;
        s.loadSettings();
        const auto before = replaced.loadFileAsString();

        {
            // With a wait of 0 the lock is either had at once or not at all, and the check below
            // ends the run if it was not. It is released at the end of this block, before the save
            // is tried again.
            const SaveLock other (replaced, std::chrono::milliseconds (0));
            ASSERT_EQ (other.getState(), SaveLock::State::held);

            // Flips the value instead of setting a fixed one, so that both runs make a real
            // change: on to off in the first, off to on in the second. The member keeps the new
            // value although the save fails.
            EXPECT_EQ (s.setResizeCorner (! s.resizeCorner).error, EWOULDBLOCK);
            EXPECT_EQ (replaced.loadFileAsString(), before);
            EXPECT_EQ (namesIn (replaced.getParentDirectory()), namesBeside) << "no temporary stays";
        }

        // No setter is called again: the instance still knows that its change has not reached the
        // file.
        ASSERT_TRUE (s.saveSettings()) << "the change is saved at a later turn";
        EXPECT_EQ (storedValue ("resize_rightcorner"), s.resizeCorner ? "1" : "0");
        EXPECT_EQ (storedValue ("window_scalefactor"), "2");
    };

    refusedWhileHeld (settingsFile(), { ".KOVA-Strata2 free.ini.lock", "KOVA-Strata2 free.ini" });

    ASSERT_TRUE (real.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (settingsFile().moveFileTo (real));
    // Removes the lock file of the first run, so the later look into this folder shows whether a
    // save through the link put a new one beside the link.
    ASSERT_TRUE (SaveLock::fileFor (settingsFile()).deleteFile());
    ASSERT_EQ (symlink ("../dotfiles/strata.ini", settingsFile().getFullPathName().toRawUTF8()), 0);

    refusedWhileHeld (real, { ".strata.ini.lock", "strata.ini" });
    EXPECT_EQ (namesIn (settingsFile().getParentDirectory()), juce::StringArray ({ "KOVA-Strata2 free.ini" }));
    EXPECT_TRUE (settingsFile().isSymbolicLink());
}

// A lock file only keeps saves from losing each other's changes: where none can be had, a save
// goes on as it did before there was one.
TEST_F (PluginSettings, ASaveGoesOnWhereNoLockFileCanBeHad)
{
    const auto lockFile = SaveLock::fileFor (settingsFile());
    // A folder at the lock file's path cannot be opened as a file for writing. Making it also
    // makes the settings folder above it.
    ASSERT_TRUE (lockFile.createDirectory().wasOk());

    PluginSettingState s;
    s.loadSettings();
    ASSERT_TRUE (s.setResizeCorner (false));
    EXPECT_EQ (storedValue ("resize_rightcorner"), "0");
    EXPECT_TRUE (lockFile.isDirectory());
}

//==============================================================================
// Two processes save the settings at the same moment, as two hosts with the plug-in open do,
// each changing a key of its own. Each runs the worker below, a test only this one starts.
namespace
{
    // Gives an empty string for an unset variable, which the worker's first check then refuses.
    juce::String environment (const char* name)
    {
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }
}

// The DISABLED_ prefix keeps this out of ordinary runs; the starter passes the flag that enables
// it. It is a plain TEST because the PluginSettings fixture would point XDG_CONFIG_HOME at a
// scratch folder of its own, and the two workers would no longer share a file.
TEST (PluginSettingsWorker, DISABLED_SavesItsKeyInStepWithAPartner)
{
    // The test binary's own start points XDG_CONFIG_HOME at a fresh folder: share the starter's.
    const auto configHome = environment ("KOVA_SETTINGS_CONFIG_HOME");
    const juce::File steps (environment ("KOVA_SETTINGS_STEPS"));
    const auto self = environment ("KOVA_SETTINGS_KEY"), partner = environment ("KOVA_SETTINGS_PARTNER");
    // Ends the worker before it saves anything if it was started without the variables, so it does
    // not touch some other settings file.
    ASSERT_TRUE (juce::File::isAbsolutePath (configHome) && steps.isDirectory() && self.isNotEmpty() && partner.isNotEmpty());
    setenv ("XDG_CONFIG_HOME", configHome.toRawUTF8(), 1);

    const auto outcome = SettingsSaveRounds::saveInStep (self.toRawUTF8(), steps, self, partner);

    // The starter searches for "lost 0 failed 0" followed directly by a line break, so a stalled
    // run, which puts a word in between, does not match. Both places have to change together.
    std::cout << "lost " << outcome.lost << " failed " << outcome.failed << (outcome.stalled ? " stalled" : "") << std::endl;
    EXPECT_EQ (outcome.lost, 0);
    EXPECT_EQ (outcome.failed, 0);
    EXPECT_FALSE (outcome.stalled);
}

TEST_F (PluginSettings, TwoProcessesSavingAtOnceKeepEveryChange)
{
    const ScratchFolder steps;
    // The link names the running test binary, so the workers are started from the same build.
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget();
    setenv ("KOVA_SETTINGS_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
    setenv ("KOVA_SETTINGS_STEPS", steps.getFolder().getFullPathName().toRawUTF8(), 1);

    // The pairs mirror each other: each worker's partner is the other's key, which is how the two
    // find one another in the shared steps folder.
    const std::pair<const char*, const char*> keys[] { { "midimap_tp", "midimap_snap" }, { "midimap_snap", "midimap_tp" } };
    std::vector<std::unique_ptr<juce::ChildProcess>> workers;

    for (const auto& [key, partner] : keys)
    {
        // A child takes over the environment as it is at its start, so these two can be
        // overwritten for the next worker without affecting the first.
        setenv ("KOVA_SETTINGS_KEY", key, 1);
        setenv ("KOVA_SETTINGS_PARTNER", partner, 1);
        workers.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (workers.back()->start (juce::StringArray { self.getFullPathName(), "--gtest_also_run_disabled_tests",
                                                                 "--gtest_filter=PluginSettingsWorker.*" }));
    }

    // Taken out again once both workers have started, so tests that run later in this process do
    // not see them.
    for (const auto* name : { "KOVA_SETTINGS_CONFIG_HOME", "KOVA_SETTINGS_STEPS", "KOVA_SETTINGS_KEY", "KOVA_SETTINGS_PARTNER" })
        unsetenv (name);

    for (auto& worker : workers)
    {
        // Every wait of a worker is bounded; this one only guards against a worker that hangs.
        if (! worker->waitForProcessToFinish (120 * 1000))
            worker->kill();

        const auto output = worker->readAllProcessOutput();
        EXPECT_EQ (worker->getExitCode(), 0u) << output;
        // An exit code of 0 is not enough: GoogleTest also returns it when the filter matches no
        // test. The printed line shows that the worker did its rounds.
        EXPECT_TRUE (output.contains ("lost 0 failed 0\n")) << output;
    }

    PluginSettingState later;
    later.loadSettings();
    // Both keys must hold the value of the last round. A save that overwrote the partner's key
    // with what it had read earlier would leave an older number there, or the default of 60 or 36.
    EXPECT_EQ (midiMapNote (later, "midimap_tp"), SettingsSaveRounds::rounds - 1);
    EXPECT_EQ (midiMapNote (later, "midimap_snap"), SettingsSaveRounds::rounds - 1);
}

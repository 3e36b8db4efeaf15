/*
 * Checks that preset files and the entries inside preset archives are found whatever the case of
 * their names. A table of names and extensions drives the plain name check, a scratch folder with
 * mixed files drives the folder search, and a zip built in memory drives the entry lookup.
 */
#include <gtest/gtest.h>

#include "core/PresetFiles.h"
#include "support/ScratchFolder.h"

namespace
{
    struct ExtensionCase
    {
        const char* fileName;
        const char* extension;
        bool matches;
    };

    // GoogleTest finds this by its name and argument type and prints a failing row as text instead
    // of raw bytes.
    void PrintTo (const ExtensionCase& c, std::ostream* stream) { *stream << c.fileName << " / " << c.extension; }

    // The extension may be given with or without its dot. Only the last one in the name counts, so
    // "Lead.zip.txt" is no zip; a bare "zip" has none, and an empty extension matches nothing.
    const ExtensionCase extensionCases[] {
        { "Lead.zip",              ".zip",         true },
        { "Lead.ZIP",              ".zip",         true },
        { "Lead.Zip",              "zip",          true },
        { "Bass.KovaPreset",       ".kovapreset",  true },
        { "Oct.MIDIFXOCT",         ".midifxoct",   true },
        { "Rack.midifxrack",       ".midifxrack",  true },
        { "Lfo.KOVASTPLFO3",       ".kovastplfo3", true },
        { "Env.kovaMPE",           ".kovampe",     true },
        { "Lead.zip.txt",          ".zip",         false },
        { "Lead.zipx",             ".zip",         false },
        { "Oct.midifxoct",         ".midifxtp",    false },
        { "zip",                   ".zip",         false },
        { "Lead.zip",              "",             false },
    };

    struct PresetExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};
}

TEST_P (PresetExtensionTest, IgnoresCase)
{
    const auto c = GetParam();
    // The path is only put together, and no file is created for it, so the answer has to come from
    // the name.
    EXPECT_EQ (PresetFiles::hasExtension (juce::File ("/presets").getChildFile (c.fileName), c.extension), c.matches);
}

INSTANTIATE_TEST_SUITE_P (PresetFiles, PresetExtensionTest, ::testing::ValuesIn (extensionCases));

TEST (PresetFiles, FindsFilesWhateverTheCaseOfTheirExtension)
{
    const ScratchFolder scratch;
    const auto& folder = scratch.getFolder();

    // Creating "sub/c.Zip" also creates its folder, which gives the recursive search something to
    // find.
    for (const auto* name : { "a.zip", "B.ZIP", "sub/c.Zip", "d.txt", "e.zip.bak" })
        ASSERT_TRUE (folder.getChildFile (name).create().wasOk()) << name;

    ASSERT_TRUE (folder.getChildFile ("f.ZIP").createDirectory().wasOk());   // a folder is no preset

    // Without recursion, "sub/c.Zip" is left out. The checks by position fix the order too:
    // capitals sort before small letters, so B.ZIP comes first.
    const auto top = PresetFiles::findFiles (folder, PresetFiles::presetArchiveExtension, false);
    ASSERT_EQ (top.size(), 2);
    EXPECT_EQ (top[0].getFileName(), "B.ZIP");
    EXPECT_EQ (top[1].getFileName(), "a.zip");

    // The three are a.zip, B.ZIP and sub/c.Zip; the folder f.ZIP still does not count.
    EXPECT_EQ (PresetFiles::findFiles (folder, "zip", true).size(), 3);
    EXPECT_TRUE (PresetFiles::findFiles (folder.getChildFile ("missing"), ".zip", true).isEmpty());
}

TEST (PresetFiles, FindsTheArchiveEntryWhateverItsCase)
{
    juce::ZipFile::Builder builder;
    // The builder takes ownership of the stream. The text is 18 bytes long and is not copied,
    // which works because a literal outlives the builder.
    builder.addEntry (new juce::MemoryInputStream ("<KOVASTRATA2FREE/>", 18, false), 9,
                      "Lead.KOVAPRESET", juce::Time::getCurrentTime());

    juce::MemoryOutputStream zipped;
    ASSERT_TRUE (builder.writeToStream (zipped, nullptr));

    // This stream does not copy either, so the zipped bytes must outlive it and the archive
    // reading from it.
    juce::MemoryInputStream in (zipped.getData(), zipped.getDataSize(), false);
    const juce::ZipFile archive (in);
    ASSERT_EQ (archive.getNumEntries(), 1);

    EXPECT_EQ (PresetFiles::findZipEntry (archive, juce::String ("Lead") + PresetFiles::presetExtension), 0);
    EXPECT_EQ (PresetFiles::findZipEntry (archive, "lead.kovapreset"), 0);
    // No match gives -1, since 0 is a valid index.
    EXPECT_EQ (PresetFiles::findZipEntry (archive, "Bass.kovapreset"), -1);
}

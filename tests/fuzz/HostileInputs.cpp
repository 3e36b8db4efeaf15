// Writes every hostile document the readers' tests know, as each fuzz target takes its input, so
// that the test script can run each reader once over them under AddressSanitizer:
//
//   kova_hostile_inputs FOLDER   ->  FOLDER/state/*.xml, FOLDER/preset_zip/*.zip,
//                                    FOLDER/preset_file/*.midifxoct

#include "support/HostileText.h"
#include "support/PresetArchiveFixtures.h"

#include <iostream>

namespace
{
    // Stops at the first folder or file that cannot be written and leaves the files already there
    // in place.
    bool writeAll (const juce::File& folder, const std::string& root, const juce::String& extension, bool asArchive)
    {
        if (! folder.createDirectory().wasOk())
            return false;

        // The running number keeps file names apart even if two documents share a name, since
        // replaceWithData would overwrite the earlier file. A third document named "a b" becomes
        // 2-a-b plus the extension.
        int index = 0;

        for (const auto& hostile : HostileText::documents (root))
        {
            const juce::MemoryBlock text (hostile.text.data(), hostile.text.size());
            // The entry is called Fixture because the preset zip target asks the archive for the
            // preset of that name.
            const auto data = asArchive ? PresetArchiveFixtures::archiveOf ({ { "Fixture.kovapreset", text } }) : text;
            const auto name = juce::String (index++) + "-" + juce::String (hostile.name).replaceCharacter (' ', '-');

            if (! folder.getChildFile (name + extension).replaceWithData (data.getData(), data.getSize()))
                return false;
        }

        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kova_hostile_inputs FOLDER\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // The state documents go out as bare text: the state target puts its own envelope around each
    // input. The chain stops at the first folder that fails.
    const auto written = writeAll (folder.getChildFile ("state"), "KOVASTRATA2FREE", ".xml", false)
                      && writeAll (folder.getChildFile ("preset_zip"), "KOVASTRATA2FREE", ".zip", true)
                      && writeAll (folder.getChildFile ("preset_file"), "MidiFX_Octave", ".midifxoct", false);

    if (! written)
    {
        std::cerr << "kova_hostile_inputs: cannot write into " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}

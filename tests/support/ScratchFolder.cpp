#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

ScratchFolder::ScratchFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("kova-scratch", {}, false))
{
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}

void redirectHomeToScratch()
{
    char pattern[] = "/tmp/kova-tests-XXXXXX";
    const char* root = mkdtemp (pattern);

    if (root == nullptr)
        std::abort();

    const std::string base (root);

    for (const auto* sub : { "/home", "/home/.config", "/tmp" })
        mkdir ((base + sub).c_str(), 0700);

    setenv ("HOME", (base + "/home").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (base + "/home/.config").c_str(), 1);
    setenv ("TMPDIR", (base + "/tmp").c_str(), 1);
}

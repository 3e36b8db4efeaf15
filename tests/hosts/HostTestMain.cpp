#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
    /** Points HOME, TMPDIR and XDG_CONFIG_HOME at fresh scratch folders before JUCE starts, so
        that neither our JUCE nor the loaded plug-ins read or write the real home folder.
        Returns the scratch root, which the caller removes at the end. */
    std::string redirectHomeToScratch()
    {
        char pattern[] = "/tmp/kova-hosttests-XXXXXX";
        const char* root = mkdtemp (pattern);

        if (root == nullptr)
            std::abort();

        const std::string base (root);

        for (const auto* sub : { "/home", "/home/.config", "/tmp" })
            mkdir ((base + sub).c_str(), 0700);

        setenv ("HOME", (base + "/home").c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (base + "/home/.config").c_str(), 1);
        setenv ("TMPDIR", (base + "/tmp").c_str(), 1);
        return base;
    }
}

int main (int argc, char** argv)
{
    const auto scratchRoot = redirectHomeToScratch();
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (scratchRoot, ignored);
    return result;
}

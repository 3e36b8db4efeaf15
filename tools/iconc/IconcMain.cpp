// kova_iconc: converts the kit's icon sources into the stored-path files the build embeds.
//
//   kova_iconc --manifest resources/icons/icons.tsv --svg resources/icons/svg --out resources/icons/paths
//
// The configure step checks each source against the SHA-256 of its manifest row.

#include "gui/kit/resources/KitIconConverter.h"

#include <cstdio>

namespace
{
    // The value is the item after the flag's first occurrence. A flag that is absent or stands
    // last gives an empty string, as StringArray returns one for an index out of range.
    juce::String argument (const juce::StringArray& args, const juce::String& flag)
    {
        const auto index = args.indexOf (flag);
        return index >= 0 ? args[index + 1] : juce::String();
    }

    int run (const juce::StringArray& args)
    {
        // Relative paths count from the working directory; getChildFile takes an absolute path as
        // it is.
        const juce::File manifest (juce::File::getCurrentWorkingDirectory().getChildFile (argument (args, "--manifest")));
        const juce::File svgFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argument (args, "--svg")));
        const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argument (args, "--out")));

        // Shared by the manifest and every conversion, so it is checked after each call.
        juce::String error;
        const auto recipes = KitIconConverter::readManifest (manifest, error);

        if (error.isNotEmpty())
        {
            std::fprintf (stderr, "%s\n", error.toRawUTF8());
            return 1;
        }

        out.createDirectory();

        // The first icon that fails ends the run with 1; the files written before it stay in the
        // folder.
        for (const auto& recipe : recipes)
        {
            const auto path = KitIconConverter::convert (recipe, svgFolder, error);

            // An empty path counts as a failure even when no error text was set.
            if (error.isNotEmpty() || path.isEmpty())
            {
                std::fprintf (stderr, "%s: %s\n", recipe.icon.toRawUTF8(), error.toRawUTF8());
                return 1;
            }

            const auto data = KitIconConverter::serialise (path);
            out.getChildFile (recipe.icon + ".path").replaceWithData (data.getData(), data.getSize());
        }

        std::printf ("%d icons written to %s\n", recipes.size(), out.getFullPathName().toRawUTF8());
        return 0;
    }
}

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // Only the presence of the flags is checked here. Wrong usage returns 2, a failed conversion
    // 1.
    if (! args.contains ("--manifest") || ! args.contains ("--svg") || ! args.contains ("--out"))
    {
        std::fprintf (stderr, "usage: kova_iconc --manifest FILE --svg DIR --out DIR\n");
        return 2;
    }

    return run (args);
}

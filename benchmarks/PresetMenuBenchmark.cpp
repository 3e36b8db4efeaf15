// Message-thread cost of the main preset menu: the first walk of a preset folder (bounded in
// depth, folders and directory entries, whatever folder the user picked) and each later opening,
// which only copies the kept menu.

#include "gui/editor/PresetMenuList.h"

#include <benchmark/benchmark.h>

namespace
{
    /** 2,000 folders of 60 presets each, past the folder and the entry bounds; removed at exit. */
    struct GeneratedTree
    {
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("kova-menu-bench", {}, false);

        GeneratedTree()
        {
            for (int f = 0; f < 2000; ++f)
                for (int p = 0; p < 60; ++p)
                    root.getChildFile ("f" + juce::String (f) + "/p" + juce::String (p) + ".zip").create();
        }

        ~GeneratedTree() { root.deleteRecursively(); }
    };

    const juce::File& generatedTree()
    {
        static const GeneratedTree tree;
        return tree.root;
    }

    juce::String folderFor (int index)
    {
        switch (index)
        {
            case 0:  return generatedTree().getFullPathName();
            case 1:  return "/usr/share";
            case 2:  return "/";
            default: return "/proc/self";
        }
    }

    /** A click that finds no list yet: the whole bounded walk. */
    void firstPresetMenuWalk (benchmark::State& state)
    {
        const auto folder = folderFor ((int) state.range (0));
        state.SetLabel (folder.toStdString());

        for (auto _ : state)
        {
            PresetMenuList list;
            list.update (folder, {});
            benchmark::DoNotOptimize (list.menuFor ({}));
            state.counters["presets"] = (double) list.getPaths().size();
        }
    }

    /** Every later click on the same folder. */
    void laterPresetMenuOpening (benchmark::State& state)
    {
        PresetMenuList list;
        const auto folder = generatedTree().getFullPathName();
        list.update (folder, {});
        const auto current = list.getPaths()[list.getPaths().size() / 2];

        for (auto _ : state)
        {
            list.update (folder, current);
            benchmark::DoNotOptimize (list.menuFor (current));
        }

        state.counters["presets"] = (double) list.getPaths().size();
    }
}

BENCHMARK (firstPresetMenuWalk)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
BENCHMARK (laterPresetMenuOpening)->Unit (benchmark::kMillisecond);

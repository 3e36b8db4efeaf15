// Message-thread cost of the preset menus: the first walk of a preset folder (bounded in depth,
// folders, directory entries and presets, whatever folder the user picked), and every later
// opening and arrow step of each menu kind (the main menu, an effect unit's, the rack's, the step
// LFO's and the envelope's), which use the kept list and read no folder.
//
// Each later case runs on two folders past the bounds: "tree" (2,000 folders of 60 presets) and
// "flat" (10,001 presets in one folder); both list the most presets a menu holds, 10,000.

#include "gui/editor/PresetMenuList.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/modulation/ModPresetHandlerBase.h"
#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "harness/PluginWithEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace
{
    /** Preset files of one extension in a folder shape; removed at exit. */
    struct GeneratedTree
    {
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("kova-menu-bench", {}, false);

        GeneratedTree (const juce::String& extension, bool flat)
        {
            const auto folders = flat ? 1 : 2000;
            const auto perFolder = flat ? 10001 : 60;

            for (int f = 0; f < folders; ++f)
            {
                const auto folder = flat ? root : root.getChildFile ("f" + juce::String (f));
                folder.createDirectory();

                for (int p = 0; p < perFolder; ++p)
                    folder.getChildFile ("p" + juce::String (p) + extension).create();
            }
        }

        ~GeneratedTree() { root.deleteRecursively(); }
    };

    /** shape 0 is the tree, 1 the flat folder. */
    juce::String generatedTree (const juce::String& extension, int64_t shape)
    {
        static std::map<std::pair<juce::String, int64_t>, std::unique_ptr<GeneratedTree>> trees;
        auto& tree = trees[{ extension, shape }];

        if (tree == nullptr)
            tree = std::make_unique<GeneratedTree> (extension, shape == 1);

        return tree->root.getFullPathName();
    }

    const char* shapeName (int64_t shape) { return shape == 1 ? "flat" : "tree"; }

    juce::String folderFor (int index)
    {
        switch (index)
        {
            case 0:  return generatedTree (".zip", 0);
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

    /** Every later click of the main menu on the same folder, the current preset ticked. */
    void laterMainMenuOpening (benchmark::State& state)
    {
        state.SetLabel (shapeName (state.range (0)));
        PresetMenuList list;
        const auto folder = generatedTree (".zip", state.range (0));
        list.update (folder, {});
        const auto current = list.getPaths()[list.getPaths().size() / 2];

        for (auto _ : state)
        {
            list.update (folder, current);
            benchmark::DoNotOptimize (list.menuFor (current));
        }

        state.counters["presets"] = (double) list.getPaths().size();
    }

    //==============================================================================
    /** The plug-in window, open as in a host, with the panels whose menus are measured. */
    struct OpenWindow
    {
        juce::ScopedJuceInitialiser_GUI gui;
        HostHarness host { 48000.0, 512, pluginWithEditor() };
        KitDefaultLookAndFeelScope scope;
        std::unique_ptr<juce::AudioProcessorEditor> editor { processor().createEditorIfNeeded() };

        ~OpenWindow() { processor().editorBeingDeleted (editor.get()); }

        Kovastrata2_freeAudioProcessor& processor() { return host.getProcessorAs<Kovastrata2_freeAudioProcessor>(); }

        /** The window's one panel of type T, searched breadth first. */
        template <typename T>
        T& find()
        {
            std::vector<juce::Component*> pending { editor.get() };

            for (size_t i = 0; i < pending.size(); ++i)
            {
                if (auto* found = dynamic_cast<T*> (pending[i]))
                    return *found;

                for (auto* child : pending[i]->getChildren())
                    pending.push_back (child);
            }

            std::abort();
        }
    };

    OpenWindow& window()
    {
        static OpenWindow w;
        return w;
    }

    /** A step-LFO or envelope preset handler inside the window: the menus' own code, with a
        one-element document. */
    struct ModHandler : public juce::Component,
                        public ModPresetHandlerBase
    {
        ModHandler (Kind k, const juce::String& extension) : ModPresetHandlerBase (k, extension)
        {
            window().editor->addChildComponent (*this);
        }

        ~ModHandler() override { window().editor->removeChildComponent (this); }

        juce::Component& getPresetOwner() override { return *this; }

        std::unique_ptr<juce::XmlElement> createPresetXml (bool, const juce::String& name) override
        {
            auto xml = std::make_unique<juce::XmlElement> ("steplfo3");
            xml->setAttribute ("presetname", name);
            return xml;
        }

        void applyPresetXml (const juce::XmlElement&, bool) override {}
    };

    KovaMidiFxPanelBase& octaveUnit()
    {
        auto& rack = *window().find<KovaMidiFX_MainPanel>().getRackContent();
        return *rack.getUnitOfType (0);
    }

    /** Each later opening of an effect unit's menu. */
    void laterUnitMenuOpening (benchmark::State& state)
    {
        state.SetLabel (shapeName (state.range (0)));
        auto& unit = octaveUnit();
        window().processor().midiFxPresetFolders[0] = generatedTree (unit.getPresetExtension(), state.range (0));
        unit.buildUnitMenu();

        for (auto _ : state)
            benchmark::DoNotOptimize (unit.buildUnitMenu());

        state.counters["presets"] = (double) unit.getPresetFiles().size();
    }

    /** Each later arrow step of an effect unit (the files are empty, so none loads). */
    void laterUnitArrowStep (benchmark::State& state)
    {
        state.SetLabel (shapeName (state.range (0)));
        auto& unit = octaveUnit();
        const auto folder = generatedTree (unit.getPresetExtension(), state.range (0));
        unit.stepUnitPreset (true, {}, folder);
        const auto current = unit.getPresetFiles()[unit.getPresetFiles().size() / 2];

        for (auto _ : state)
            unit.stepUnitPreset (true, current, folder);

        state.counters["presets"] = (double) unit.getPresetFiles().size();
    }

    /** Each later opening of the rack's menu. */
    void laterRackMenuOpening (benchmark::State& state)
    {
        state.SetLabel (shapeName (state.range (0)));
        auto& rack = window().find<KovaMidiFX_MainPanel>();
        window().processor().midiFxPresetFolders[9] = generatedTree (".midifxrack", state.range (0));
        juce::PopupMenu first;
        rack.buildRackMenu (first);

        for (auto _ : state)
        {
            juce::PopupMenu menu;
            rack.buildRackMenu (menu);
            benchmark::DoNotOptimize (menu);
        }

        state.counters["presets"] = (double) rack.getPresetFiles().size();
    }

    /** Each later opening (range 1 = 0) or arrow step (1) of the step LFO's (range 2 = 0) or
        the envelope's (1) menu. */
    void laterModMenuUse (benchmark::State& state)
    {
        const auto envelope = state.range (2) == 1;
        const juce::String extension (envelope ? ".kovampe" : ".kovastplfo3");
        const auto folder = generatedTree (extension, state.range (0));
        state.SetLabel (std::string (envelope ? "envelope " : "step LFO ") + (state.range (1) == 1 ? "arrow " : "menu ")
                        + shapeName (state.range (0)));

        auto& processor = window().processor();
        (envelope ? processor.mpeEnvPresetFolder : processor.stepLfoPresetFolder) = folder;
        ModHandler handler (envelope ? ModPresetHandlerBase::Kind::envelope : ModPresetHandlerBase::Kind::stepLfo,
                            extension);
        juce::PopupMenu first;
        handler.buildPresetMenu (first);
        const auto current = handler.presetFileList[handler.presetFileList.size() / 2];

        for (auto _ : state)
        {
            if (state.range (1) == 1)
            {
                benchmark::DoNotOptimize (handler.adjacentPresetIndex (true, current));
            }
            else
            {
                juce::PopupMenu menu;
                handler.buildPresetMenu (menu);
                benchmark::DoNotOptimize (menu);
            }
        }

        state.counters["presets"] = (double) handler.presetFileList.size();
    }
}

BENCHMARK (firstPresetMenuWalk)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
BENCHMARK (laterMainMenuOpening)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (laterUnitMenuOpening)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (laterUnitArrowStep)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (laterRackMenuOpening)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (laterModMenuUse)->ArgsProduct ({ { 0, 1 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);

// libFuzzer target for the preset and settings file readers (effect, rack, step-LFO and envelope
// presets, and the settings file, all read through the same gate): the input is written to a file
// and read back as the settings file is, all the way into the settings the plug-in keeps, and as a
// preset file is, with the presets' cap, into the value tree a preset panel reads. A tree handed on
// may hold only the names it was read with.

#include "core/KovaStateChunk.h"
#include "core/KovaTextGate.h"
#include "core/KovaXmlNames.h"
#include "core/PluginSettingState.h"
#include "support/ScratchFolder.h"
#include "WholeLoadGuard.h"

#include <cstdint>

namespace
{
    constexpr juce::int64 presetFileCap = 1 << 20;

    struct FuzzHome
    {
        ScratchHome home;   // the settings file lives in its config folder, never the user's
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        const ScratchFolder folder;
        const juce::File presetFile { folder.getFolder().getChildFile ("input.midifxoct") };
        const KovaXmlNames& names = KovaStateChunk::documentNames();   // built once, not in a timed load
    };

    FuzzHome& getHome()
    {
        static FuzzHome home;
        return home;
    }

    void readAsSettingsFile (const std::uint8_t* data, size_t size)
    {
        const auto file = PluginSettingState::getSettingsFile();

        if (! file.getParentDirectory().createDirectory().wasOk() || ! file.replaceWithData (data, size))
            return;

        PluginSettingState settings;
        settings.loadSettings();
    }

    void readAsPresetFile (const std::uint8_t* data, size_t size)
    {
        const auto& file = getHome().presetFile;

        if (! file.replaceWithData (data, size))
            return;

        // The state's names stand for those of any kind of preset: what is fuzzed here is the
        // reader, its name filter and the conversion into a value tree.
        const auto& names = getHome().names;
        KovaTextGate::Limits limits;
        limits.maxBytes = (size_t) presetFileCap;

        if (const auto xml = KovaTextGate::readXmlFile (file, names, limits))
        {
            if (! names.holdsEveryNameOf (*xml))
                __builtin_trap();

            juce::ValueTree::fromXml (*xml);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if ((juce::int64) size > presetFileCap + 1)
        return 0;

    getHome();

    WholeLoadGuard::run ([&]
    {
        readAsSettingsFile (data, size);
        readAsPresetFile (data, size);
    });

    return 0;
}

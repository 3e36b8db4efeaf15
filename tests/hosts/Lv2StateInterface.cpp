/*
 * Loads the single built LV2 binary and plays the host's side of its state interface, so that a
 * test can read the statuses of save and restore. The constructor runs the loading steps in order
 * and stops with an error text at the first that fails; save and restore then answer without
 * calling the plug-in. Both pass the Plugin struct as the opaque handle of a C callback, which
 * exchanges the text with the plug-in through the struct's stateString.
 */
#include "Lv2StateInterface.h"

#include "PluginExpectations.h"
#include "support/AllocationInjector.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <vector>

namespace
{
    /** The URID map a host lends the plug-in: each new URI gets the next number, from 1. */
    class UridMap
    {
    public:
        LV2_URID map (const char* uri)
        {
            // Compares the text, not the pointer, so a URI passed from another buffer gets its
            // earlier number. The first URI mapped gets 1, the second 2, and mapping the first
            // again finds index 0 and returns 1. Entries are never removed, which keeps numbers
            // already handed out valid.
            const auto found = std::find (uris.begin(), uris.end(), uri);

            if (found != uris.end())
                return (LV2_URID) (found - uris.begin()) + 1;

            uris.emplace_back (uri);
            return (LV2_URID) uris.size();
        }

        LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle handle, const char* uri)
                                     { return static_cast<UridMap*> (handle)->map (uri); } };

    private:
        std::vector<std::string> uris;
    };

    const auto stateUri = juce::String (KovaExpected::lv2Uri) + ":StateString";

    juce::File findBinary()
    {
        // No match or several give an empty File rather than an arbitrary pick.
        const auto binaries = juce::File (KOVA_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.so");
        return binaries.size() == 1 ? binaries.getFirst() : juce::File();
    }
}

//==============================================================================
/** What a host holds for an instance: the loaded binary, the features it lent the plug-in (which
    must outlive the instance) and the handle. Not movable: the features point into it. */
struct Lv2StateInterface::Plugin
{
    Plugin() = default;
    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    // The body runs before the members are destroyed, so cleanup is called while the library is
    // still loaded and the lent features still exist.
    ~Plugin()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
    }

    juce::DynamicLibrary library;
    const LV2_Descriptor* descriptor = nullptr;
    const LV2_State_Interface* state = nullptr;
    LV2_Handle handle = nullptr;

    // Must stay declared before the members below that call urids.map in their initialisers, as
    // members are initialised in declaration order.
    UridMap urids;
    const LV2_URID stateKey = urids.map (stateUri.toRawUTF8());
    const LV2_URID stringType = urids.map (LV2_ATOM__String);

    // The option below holds this member's address, and its size and type entries describe a
    // 32-bit integer.
    int32_t maxBlockLength = 512;
    LV2_Options_Option options[2] {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (maxBlockLength),
          urids.map (LV2_ATOM__Int), &maxBlockLength },
        {}
    };

    LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
    LV2_Feature boundedBlockFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    // The null pointer ends the list, as LV2 expects.
    const LV2_Feature* features[4] { &mapFeature, &boundedBlockFeature, &optionsFeature, nullptr };

    /** What a store or retrieve call carries between the test and the plug-in. */
    std::string stateString;
};

Lv2StateInterface::Lv2StateInterface()
    : plugin (std::make_unique<Plugin>())
{
    const auto binary = findBinary();

    if (! plugin->library.open (binary.getFullPathName()))
    {
        error = "cannot load the LV2 binary in " KOVA_LV2_BUNDLE;
        return;
    }

    using DescriptorFunction = const LV2_Descriptor* (*) (uint32_t);
    const auto describe = reinterpret_cast<DescriptorFunction> (plugin->library.getFunction ("lv2_descriptor"));
    plugin->descriptor = describe != nullptr ? describe (0) : nullptr;

    if (plugin->descriptor == nullptr || juce::String (plugin->descriptor->URI) != KovaExpected::lv2Uri)
    {
        error = "the LV2 binary describes no plug-in of the expected URI";
        return;
    }

    // LV2 requires the bundle path to end with a separator.
    const auto bundlePath = juce::File (KOVA_LV2_BUNDLE).getFullPathName() + "/";
    plugin->handle = plugin->descriptor->instantiate (plugin->descriptor, 48000.0, bundlePath.toRawUTF8(), plugin->features);
    plugin->state = static_cast<const LV2_State_Interface*> (plugin->descriptor->extension_data (LV2_STATE__interface));

    if (plugin->handle == nullptr || plugin->state == nullptr)
        error = "the LV2 plug-in did not instantiate, or has no state interface";
}

// Defined here, where Plugin is complete, because the unique_ptr has to delete it.
Lv2StateInterface::~Lv2StateInterface() = default;

std::string Lv2StateInterface::save()
{
    std::string stateString;
    save (stateString);
    return stateString;
}

LV2_State_Status Lv2StateInterface::save (std::string& stateString)
{
    stateString.clear();

    if (error.isNotEmpty())
        return LV2_STATE_ERR_NO_FEATURE;

    // Drops the text of an earlier restore, so a save that stores nothing yields an empty string.
    plugin->stateString.clear();

    // Captures nothing, so that it converts to the C function pointer LV2 takes.
    const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
    {
        // Keeping the string is the host's work, not the plug-in's.
        const AllocationWatchPause hostsOwnWork;
        auto& self = *static_cast<Plugin*> (handle);

        // The size check keeps size - 1 from wrapping round at zero. "abc" arrives with size 4 and
        // is kept as 3 characters.
        if (key == self.stateKey && size > 0)
            self.stateString.assign (static_cast<const char*> (value), size - 1); // without its zero

        return LV2_STATE_SUCCESS;
    };

    const auto status = plugin->state->save (plugin->handle, store, plugin.get(), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, plugin->features);
    stateString.swap (plugin->stateString);
    return status;
}

LV2_State_Status Lv2StateInterface::restore (const std::string& stateString)
{
    if (error.isNotEmpty())
        return LV2_STATE_ERR_NO_FEATURE;

    // The copy outlives the retrieve callback, which returns a pointer into it.
    plugin->stateString = stateString;

    // Only the state string is held: the restore asks for a program number first, and finds none.
    const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
    {
        auto& self = *static_cast<Plugin*> (handle);

        if (key != self.stateKey)
            return nullptr;

        *size = self.stateString.size() + 1;
        *type = self.stringType;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return self.stateString.c_str();
    };

    return plugin->state->restore (plugin->handle, retrieve, plugin.get(), 0, plugin->features);
}

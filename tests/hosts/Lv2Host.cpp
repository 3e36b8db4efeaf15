/*
 * Loads the LV2 bundle's binary and drives the plug-in directly through its C descriptor, in place
 * of JUCE's hosting. The constructor loads, instantiates, connects and activates in that order; a
 * step that fails leaves a text in error, and running, saving and restoring then return early. A
 * run forges the transport position and the queued parameter sets into the input sequence, calls
 * the plug-in, and reads note-ons and reported values back from the output sequence. State passes
 * through C callbacks that find their data through the handle given to them. The nested Plugin
 * owns what the plug-in holds pointers to, so its buffers and features must stay in place while
 * the instance lives.
 */
#include "Lv2Host.h"

#include "PluginExpectations.h"
#include "realtime/RealtimeGuard.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

// The atom utilities declare their object queries with parentheses that GCC warns about.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace
{
    /** The URID map a host lends the plug-in: each new URI gets the next number, from 1. */
    class UridMap
    {
    public:
        // The number is the place in uris plus one, as LV2 keeps 0 for "no URID". Plugin's members
        // map in the order of their declaration, so stateKey gets 1 and stringType 2. Entries are
        // not removed, so a number stays valid for the map's life.
        LV2_URID map (const char* uri)
        {
            // The plug-in maps on its own threads, and a host that automates maps on its audio thread.
            const std::lock_guard<std::mutex> lock (mutex);
            // Compares the text, not the pointer: the same URI from another address must get the
            // same number.
            const auto found = std::find (uris.begin(), uris.end(), uri);

            if (found != uris.end())
                return (LV2_URID) (found - uris.begin()) + 1;

            uris.emplace_back (uri);
            return (LV2_URID) uris.size();
        }

        // Returns a copy, since a later map() may move the strings when the vector grows. 0 and
        // numbers not yet given out yield an empty string.
        std::string unmap (LV2_URID urid)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return urid >= 1 && urid <= uris.size() ? uris[urid - 1] : std::string();
        }

        // The C struct carries this map's address as its handle, so the map must not move while a
        // plug-in may call it. The lambda captures nothing, which lets it convert to the plain
        // function pointer LV2 expects.
        LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle handle, const char* uri)
                                     { return static_cast<UridMap*> (handle)->map (uri); } };

    private:
        std::mutex mutex;
        std::vector<std::string> uris;
    };

    constexpr double sampleRate = 48000.0;

    // The key under which the plug-in's state string is stored; the state callbacks compare its
    // URID, not the text.
    const auto stateUri = juce::String (KovaExpected::lv2Uri) + ":StateString";

    // Exactly one .so must lie directly in the bundle; with none or several the result is an empty
    // File, so that no arbitrary one is picked.
    juce::File findBinary()
    {
        const auto binaries = juce::File (KOVA_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.so");
        return binaries.size() == 1 ? binaries.getFirst() : juce::File();
    }
}

//==============================================================================
/** What a host holds for an instance: the loaded binary, the features it lent the plug-in (which
    must outlive the instance), the handle and the buffers its ports are connected to. Not
    movable: the features and ports point into it. */
struct Lv2Host::Plugin
{
    Plugin() = default;
    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    ~Plugin()
    {
        // Without an instance there is nothing to end, and descriptor may still be null. Otherwise
        // the plug-in's code must still be loaded here, which holds because members are destroyed
        // after this body.
        if (handle == nullptr)
            return;

        descriptor->deactivate (handle);
        descriptor->cleanup (handle);
    }

    void connectPorts();
    LV2_URID mapParameter (const juce::String& parameterId);
    void writeInput();
    void writePendingParameters();
    void readOutput();

    // Declared first and so destroyed last: the binary is not unloaded before the other members
    // are gone.
    juce::DynamicLibrary library;
    const LV2_Descriptor* descriptor = nullptr;
    const LV2_State_Interface* state = nullptr;
    LV2_Handle handle = nullptr;

    // Must stand before the URID members below, whose initialisers call it in declaration order.
    UridMap urids;
    const LV2_URID stateKey = urids.map (stateUri.toRawUTF8());
    const LV2_URID stringType = urids.map (LV2_ATOM__String);

    // The option below points here, so the plug-in reads the value the constructor puts in before
    // it instantiates.
    int32_t maxBlockLength = 512;
    // The zeroed second entry ends the list, which carries no count.
    LV2_Options_Option options[2] {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (maxBlockLength),
          urids.map (LV2_ATOM__Int), &maxBlockLength },
        {}
    };

    LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
    LV2_Feature boundedBlockFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    // Ends with nullptr, as LV2 feature arrays do. The same array is lent again for saving and
    // restoring.
    const LV2_Feature* features[4] { &mapFeature, &boundedBlockFeature, &optionsFeature, nullptr };

    /** What a store or retrieve call carries between the test and the plug-in. */
    std::string stateString;

    // The ports in the order JUCE's wrapper numbers them: the audio outputs (the plug-in has no
    // audio input), the atom input and output (MIDI, time and patch messages), latency,
    // freewheeling and enabled.
    static constexpr int numAudioOutputs = KovaExpected::numOutputChannels;

    // May be longer than the block of a run; the surplus shows whether the plug-in wrote past its
    // block.
    std::vector<std::vector<float>> audioOutputs = std::vector<std::vector<float>> (numAudioOutputs);

    // The atom sequences, 8-byte aligned: 4 KiB in, and 512 KiB out, many times what a block
    // writes when it ends every key on 16 channels and reports every parameter's value.
    std::vector<std::uint64_t> sequenceIn = std::vector<std::uint64_t> (512);
    std::vector<std::uint64_t> sequenceOut = std::vector<std::uint64_t> (65536);
    float latency = 0.0f;
    float freeWheeling = 0.0f;
    // The enabled port at 1 keeps the plug-in processing; 0 would ask it for bypass.
    float enabled = 1.0f;

    // Unusable until the constructor initialises it with the URID map, from which it takes the
    // numbers of the atom types.
    LV2_Atom_Forge forge;
    const LV2_URID midiEvent = urids.map (LV2_MIDI__MidiEvent);
    const LV2_URID position = urids.map (LV2_TIME__Position);
    const LV2_URID frame = urids.map (LV2_TIME__frame);
    const LV2_URID speed = urids.map (LV2_TIME__speed);
    const LV2_URID bar = urids.map (LV2_TIME__bar);
    const LV2_URID beat = urids.map (LV2_TIME__beat);
    const LV2_URID beatUnit = urids.map (LV2_TIME__beatUnit);
    const LV2_URID beatsPerBar = urids.map (LV2_TIME__beatsPerBar);
    const LV2_URID beatsPerMinute = urids.map (LV2_TIME__beatsPerMinute);

    const LV2_URID patchSet = urids.map (LV2_PATCH__Set);
    const LV2_URID patchProperty = urids.map (LV2_PATCH__property);
    const LV2_URID patchValue = urids.map (LV2_PATCH__value);
    const LV2_URID atomObject = urids.map (LV2_ATOM__Object);
    const LV2_URID atomUrid = urids.map (LV2_ATOM__URID);
    const LV2_URID atomFloat = urids.map (LV2_ATOM__Float);

    // A parameter change waiting for the next run; at chooses the first or the last frame of that
    // block.
    struct PendingSet
    {
        LV2_URID property;
        float value;
        SetAt at;
    };

    // Room for more sets than a test puts in one run, so that adding one allocates nothing.
    std::vector<PendingSet> pendingParameters = []
    {
        std::vector<PendingSet> sets;
        sets.reserve (32);
        // The reserved room survives the return, as the vector is moved or built in place, not
        // copied.
        return sets;
    }();

    /** The host's record: the last value of each parameter that the host set or the plug-in
        reported. */
    std::map<LV2_URID, float> hostsRecord;

    /** How many patch:Sets of each parameter the outputs have carried. */
    std::map<LV2_URID, int> numReports;

    bool playing = false;
    // The first frame of the next run. It stands still while stopped and is not set back, so
    // playing again goes on from there.
    std::int64_t transportFrame = 0;
    // The length of the latest run, set before its input is written: the last-frame sets, the
    // transport and the silence check depend on it.
    int blockLength = 0;
    int numNoteOns = 0;
};

void Lv2Host::Plugin::connectPorts()
{
    // LV2 ports are bare addresses that the plug-in keeps, so this must be called again whenever a
    // buffer moves.
    const auto connect = [this] (int port, void* data) { descriptor->connect_port (handle, (uint32_t) port, data); };

    for (int channel = 0; channel < numAudioOutputs; ++channel)
        connect (channel, audioOutputs[(size_t) channel].data());

    // The numbers follow from the count of audio outputs: with two, audio takes ports 0 and 1, the
    // sequences 2 and 3, latency 4, freewheeling 5 and enabled 6.
    connect (numAudioOutputs, sequenceIn.data());
    connect (numAudioOutputs + 1, sequenceOut.data());
    connect (numAudioOutputs + 2, &latency);
    connect (numAudioOutputs + 3, &freeWheeling);
    connect (numAudioOutputs + 4, &enabled);
}

// A parameter is known to the host as the plug-in's URI, a colon and its ID. An ID not seen before
// simply gets a new number; nothing checks that the plug-in has it.
LV2_URID Lv2Host::Plugin::mapParameter (const juce::String& parameterId)
{
    const auto uri = juce::String (KovaExpected::lv2Uri) + ":" + parameterId;
    return urids.map (uri.toRawUTF8());
}

/** The input sequence of the next run: a time:Position at its start, and the output sequence's
    room, as a host sets both before each run. */
void Lv2Host::Plugin::writeInput()
{
    static constexpr double bpm = 120.0;
    static constexpr double beatsPerBarIn4_4 = 4.0;

    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (sequenceIn.data()), sequenceIn.size() * sizeof (std::uint64_t));
    LV2_Atom_Forge_Frame sequence;
    // The unit 0 means that event times count frames.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    lv2_atom_forge_frame_time (&forge, 0);

    // Quarter notes since frame 0: frame 96000 is 2 seconds at 48 kHz, so 4 beats, and the bar
    // below becomes 1.
    const auto beats = (double) transportFrame / sampleRate * bpm / 60.0;
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object (&forge, &object, 0, position);
    lv2_atom_forge_key (&forge, frame);
    lv2_atom_forge_long (&forge, transportFrame);
    lv2_atom_forge_key (&forge, speed);
    lv2_atom_forge_float (&forge, playing ? 1.0f : 0.0f);
    lv2_atom_forge_key (&forge, bar);
    lv2_atom_forge_long (&forge, (std::int64_t) std::floor (beats / beatsPerBarIn4_4));
    lv2_atom_forge_key (&forge, beat);
    // The running beat count, which does not start again at a bar line: halfway through the second
    // bar it is 6, not 2.
    lv2_atom_forge_double (&forge, beats);
    lv2_atom_forge_key (&forge, beatUnit);
    lv2_atom_forge_int (&forge, 4);
    lv2_atom_forge_key (&forge, beatsPerBar);
    lv2_atom_forge_float (&forge, (float) beatsPerBarIn4_4);
    lv2_atom_forge_key (&forge, beatsPerMinute);
    lv2_atom_forge_float (&forge, (float) bpm);
    lv2_atom_forge_pop (&forge, &object);
    // Must come before the sequence is closed, and after the position, which at frame 0 precedes
    // or equals every set in time.
    writePendingParameters();
    lv2_atom_forge_pop (&forge, &sequence);

    auto* output = reinterpret_cast<LV2_Atom_Sequence*> (sequenceOut.data());
    output->atom.type = 0;
    // On entry the size tells the plug-in how much it may write after the atom header: 65536 * 8 -
    // 8 = 524280 bytes. The plug-in replaces it with the size it wrote, so it must be set anew for
    // each run.
    output->atom.size = (uint32_t) (sequenceOut.size() * sizeof (std::uint64_t) - sizeof (LV2_Atom));
}

/** Counts the note-ons of the output sequence, keeps the values the plug-in reported in the
    host's record and moves the transport on. */
void Lv2Host::Plugin::readOutput()
{
    const auto* output = reinterpret_cast<const LV2_Atom_Sequence*> (sequenceOut.data());

    for (auto* event = lv2_atom_sequence_begin (&output->body);
         ! lv2_atom_sequence_is_end (&output->body, output->atom.size, event);
         event = lv2_atom_sequence_next (event))
    {
        // An event's data follows directly after its header.
        const auto* bytes = reinterpret_cast<const uint8_t*> (event + 1);

        // The mask drops the channel, so note-ons of all 16 channels count. A note-on with
        // velocity 0 means note-off in MIDI and is left out.
        if (event->body.type == midiEvent && event->body.size == 3 && (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0)
            ++numNoteOns;

        if (event->body.type != atomObject)
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;

        // The query ends at the 0 and returns how many keys it found; 2 means both pointers are
        // set, so the type checks after it may follow them. Sets of other value types are passed
        // over.
        if (object->body.otype == patchSet
            && lv2_atom_object_get (object, patchProperty, &property, patchValue, &value, 0) == 2
            && property->type == atomUrid && value->type == atomFloat)
        {
            const auto urid = reinterpret_cast<const LV2_Atom_URID*> (property)->body;
            // Overwrites what this run's own set recorded, so when the plug-in answers with
            // another value, its report stands.
            hostsRecord[urid] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
            ++numReports[urid];
        }
    }

    // Moves on only after the run, so that the position just sent was the block's first frame:
    // runs of 512 send 0, 512, 1024.
    if (playing)
        transportFrame += blockLength;
}

Lv2Host::Lv2Host (int maxBlockLength)
    : plugin (std::make_unique<Plugin>())
{
    // Set before the plug-in is instantiated, since it may read its options then.
    plugin->maxBlockLength = maxBlockLength;
    // Gives the buffers their size before the ports are connected; with no handle yet, this call
    // connects nothing itself.
    allowBlocksOf (maxBlockLength);
    lv2_atom_forge_init (&plugin->forge, &plugin->urids.feature);

    const auto binary = findBinary();

    if (! plugin->library.open (binary.getFullPathName()))
    {
        error = "cannot load the LV2 binary in " KOVA_LV2_BUNDLE;
        return;
    }

    using DescriptorFunction = const LV2_Descriptor* (*) (uint32_t);
    const auto describe = reinterpret_cast<DescriptorFunction> (plugin->library.getFunction ("lv2_descriptor"));
    // Index 0 is the binary's first plug-in; the URI check below confirms that it is the expected
    // one.
    plugin->descriptor = describe != nullptr ? describe (0) : nullptr;

    if (plugin->descriptor == nullptr || juce::String (plugin->descriptor->URI) != KovaExpected::lv2Uri)
    {
        error = "the LV2 binary describes no plug-in of the expected URI";
        return;
    }

    // LV2 requires the bundle path to end with a separator.
    const auto bundlePath = juce::File (KOVA_LV2_BUNDLE).getFullPathName() + "/";
    plugin->handle = plugin->descriptor->instantiate (plugin->descriptor, sampleRate, bundlePath.toRawUTF8(), plugin->features);
    plugin->state = static_cast<const LV2_State_Interface*> (plugin->descriptor->extension_data (LV2_STATE__interface));

    if (plugin->handle == nullptr || plugin->state == nullptr)
    {
        error = "the LV2 plug-in did not instantiate, or has no state interface";
        return;
    }

    // The ports need valid addresses before the first run, and activation must precede it too.
    plugin->connectPorts();
    plugin->descriptor->activate (plugin->handle);
}

// Defined here, where Plugin is a complete type, as the unique_ptr needs to delete it.
Lv2Host::~Lv2Host() = default;

// Drops the status, so an empty result can mean a failed save as well as an empty state; the
// overload below tells them apart.
std::string Lv2Host::save()
{
    std::string stateString;
    save (stateString);
    return stateString;
}

LV2_State_Status Lv2Host::save (std::string& stateString)
{
    // Cleared first, so that a host without a plug-in does not leave the caller an older state.
    stateString.clear();

    if (error.isNotEmpty())
        return LV2_STATE_ERR_NO_FEATURE;

    plugin->stateString.clear();

    // A C callback can capture nothing, so it reaches the Plugin through the handle passed to the
    // save call below.
    const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
    {
        // Keeping the string is the host's work, not the plug-in's.
        const RealtimeGuardPause hostsOwnWork;
        auto& self = *static_cast<Plugin*> (handle);

        // Other keys are ignored yet answered with success. The size counts the closing zero:
        // "abc" arrives as 4 bytes and 3 are kept; a size of 0 must not reach the subtraction.
        if (key == self.stateKey && size > 0)
            self.stateString.assign (static_cast<const char*> (value), size - 1); // without its zero

        return LV2_STATE_SUCCESS;
    };

    const auto status = plugin->state->save (plugin->handle, store, plugin.get(), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, plugin->features);
    // Hands the text over without copying it and keeps the caller's cleared buffer for the next
    // save.
    stateString.swap (plugin->stateString);
    return status;
}

LV2_State_Status Lv2Host::restore (const std::string& stateString)
{
    if (error.isNotEmpty())
        return LV2_STATE_ERR_NO_FEATURE;

    // Kept in the member that save() also uses, so the two must not overlap;
    // restoreFromAnyThread() avoids this member.
    plugin->stateString = stateString;

    // Only the state string is held: the restore asks for a program number first, and finds none.
    const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
    {
        auto& self = *static_cast<Plugin*> (handle);

        // nullptr is LV2's answer for a key that the state does not hold.
        if (key != self.stateKey)
            return nullptr;

        *size = self.stateString.size() + 1;
        *type = self.stringType;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // Points into the member, which stays unchanged until the restore returns. The size given
        // above includes the closing zero, mirroring what the store callback strips.
        return self.stateString.c_str();
    };

    return plugin->state->restore (plugin->handle, retrieve, plugin.get(), 0, plugin->features);
}

// Reaches the plug-in with the position of the next run, as speed 1 or 0.
void Lv2Host::setPlaying (bool shouldPlay)
{
    plugin->playing = shouldPlay;
}

// Only ever grows the buffers, and leaves the announced maxBlockLength as it is, so a test can
// send blocks larger than the plug-in was told. It must not overlap a run, whose buffers it may
// move.
void Lv2Host::allowBlocksOf (int numSamples)
{
    for (auto& channel : plugin->audioOutputs)
        if (channel.size() < (size_t) numSamples)
            channel.resize ((size_t) numSamples);

    // Growing may have moved the samples, which would leave the plug-in with stale addresses.
    if (plugin->handle != nullptr)
        plugin->connectPorts();
}

void Lv2Host::run (int numSamples)
{
    if (error.isNotEmpty())
        return;

    // Checked in debug builds only: the caller must have allowed this length first. The channels
    // grow together, so the first speaks for all.
    jassert ((size_t) numSamples <= plugin->audioOutputs.front().size());

    {
        // This pause ends with its scope, so that it does not cover the plug-in's own run below.
        const RealtimeGuardPause hostsOwnWork;
        plugin->blockLength = numSamples;

        // Fills the whole buffers, beyond the block too, with a value that is not silence: samples
        // the plug-in leaves alone can then be told from zeros it wrote.
        for (auto& channel : plugin->audioOutputs)
            std::fill (channel.begin(), channel.end(), 1.0f);

        plugin->writeInput();
    }

    plugin->descriptor->run (plugin->handle, (uint32_t) numSamples);

    const RealtimeGuardPause hostsOwnWork;
    plugin->readOutput();
}

// After a run of 100 in buffers of 512, samples 0 to 99 must be 0 and 100 to 511 still 1. A
// plug-in that writes nothing therefore fails, as does one that writes zeros too far. It has
// meaning only after a run.
bool Lv2Host::lastRunWasSilentWithinItsBlock() const
{
    const auto blockLength = (std::ptrdiff_t) plugin->blockLength;

    return std::all_of (plugin->audioOutputs.begin(), plugin->audioOutputs.end(), [&] (const auto& channel)
    {
        const auto blockEnd = channel.begin() + blockLength;
        return std::all_of (channel.begin(), blockEnd, [] (float sample) { return sample == 0.0f; })
            && std::all_of (blockEnd, channel.end(), [] (float sample) { return sample == 1.0f; });
    });
}

// Counts from construction on and is not reset; for a single stretch, compare the values before
// and after it.
int Lv2Host::getNumNoteOns() const
{
    return plugin->numNoteOns;
}

void Lv2Host::setParameterInNextRun (const juce::String& parameterId, float value, SetAt at)
{
    // The queue has no lock, so this must not overlap a run. If the host has an error, run()
    // returns early and the set stays queued.
    plugin->pendingParameters.push_back ({ plugin->mapParameter (parameterId), value, at });
}

std::map<juce::String, float> Lv2Host::getHostsRecord() const
{
    const auto prefix = juce::String (KovaExpected::lv2Uri) + ":";
    std::map<juce::String, float> record;

    // Turns URIs back into parameter IDs by cutting everything up to and including the prefix. A
    // URI without the prefix would give an empty key.
    for (const auto& [urid, value] : plugin->hostsRecord)
        record[juce::String (plugin->urids.unmap (urid)).fromFirstOccurrenceOf (prefix, false, false)] = value;

    return record;
}

int Lv2Host::getNumReports (const juce::String& parameterId) const
{
    // Looking up an ID may add it to the URID map, even though this method is const; one never
    // reported gives 0.
    const auto found = plugin->numReports.find (plugin->mapParameter (parameterId));
    return found != plugin->numReports.end() ? found->second : 0;
}

// Null when nothing was instantiated. The instance still belongs to this host, which cleans it up.
void* Lv2Host::getInstanceHandle() const
{
    return plugin->handle;
}

/** The pending sets, those at the run's start and then those at its last frame: a sequence's
    events go in the order of their frames. */
void Lv2Host::Plugin::writePendingParameters()
{
    // Two passes sort the sets by time while sets for the same frame keep the order in which they
    // were queued.
    for (const auto at : { SetAt::start, SetAt::lastFrame })
    {
        // For a block of 512 the last frame is 511; the max keeps an empty block at 0 instead of
        // -1.
        const auto frameTime = at == SetAt::start ? 0 : std::max (blockLength - 1, 0);

        for (const auto& pending : pendingParameters)
        {
            if (pending.at != at)
                continue;

            lv2_atom_forge_frame_time (&forge, frameTime);
            LV2_Atom_Forge_Frame set;
            lv2_atom_forge_object (&forge, &set, 0, patchSet);
            lv2_atom_forge_key (&forge, patchProperty);
            lv2_atom_forge_urid (&forge, pending.property);
            lv2_atom_forge_key (&forge, patchValue);
            lv2_atom_forge_float (&forge, pending.value);
            lv2_atom_forge_pop (&forge, &set);
            // Recorded before the plug-in runs, so that a report in the same run can still replace
            // it.
            hostsRecord[pending.property] = pending.value;
        }
    }

    // Each set is sent once; clearing keeps the reserved room.
    pendingParameters.clear();
}

// Works like restore(), but writes nothing into the shared Plugin: the callback reads the caller's
// string and two constant URIDs. The caller must keep the string unchanged until this returns.
LV2_State_Status Lv2Host::restoreFromAnyThread (const std::string& stateString)
{
    if (error.isNotEmpty())
        return LV2_STATE_ERR_NO_FEATURE;

    // Holds references only and lives on this call's stack, so calls on several threads each have
    // their own.
    struct Retrieval
    {
        const Plugin& plugin;
        const std::string& text;
    } retrieval { *plugin, stateString };

    const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
    {
        const auto& self = *static_cast<const Retrieval*> (handle);

        if (key != self.plugin.stateKey)
            return nullptr;

        *size = self.text.size() + 1;
        *type = self.plugin.stringType;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return self.text.c_str();
    };

    return plugin->state->restore (plugin->handle, retrieve, &retrieval, 0, plugin->features);
}

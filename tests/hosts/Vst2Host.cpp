/*
 * Loads a VST 2.4 library, drives its effect and answers the plug-in's callbacks. Calls go out
 * through dispatch or the effect's function pointers; callbacks arrive at hostCallback, which
 * finds the host through the effect's user field and passes them to answerRequest. Callback
 * counts, the parameter record and the answer functions are shared between threads under
 * callbackLock, which is released before plug-in code or an answer runs. A test calls open, then
 * start, then process for each block; the destructor stops a running effect, closes it and unloads
 * the library.
 */
#include "Vst2Host.h"

#include "realtime/RealtimeGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace
{
    using PluginEntry = AEffect* (*) (audioMasterCallback);

    static constexpr const char* hostVendor = "KOVA Test Host";
    static constexpr const char* hostProduct = "kova_hosttests";

    /** What this host can do, in the words of the interface's canDo strings. */
    bool hostCanDo (const char* what)
    {
        static constexpr const char* abilities[] { "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                                   "receiveVstMidiEvent", "sendVstTimeInfo" };

        // A null string counts as an ability the host lacks, so strcmp never sees it.
        return what != nullptr
            && std::any_of (std::begin (abilities), std::end (abilities),
                            [what] (const char* ability) { return std::strcmp (what, ability) == 0; });
    }

    /** The plug-in's calls that tell the host of a change, which a host may answer from any of
        its threads' work, rather than ask it for something. */
    bool isReport (int opcode)
    {
        return opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit
            || opcode == Vst24HostOpcode::updateDisplay || opcode == Vst24HostOpcode::ioChanged;
    }
}

Vst2Host::Vst2Host (const std::string& libraryPath)
{
    // RTLD_NOW makes a missing symbol fail here, with a reason, instead of at some later call.
    // RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded afterwards.
    library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
        return;
    }

    const auto entry = reinterpret_cast<PluginEntry> (dlsym (library, "VSTPluginMain"));

    if (entry == nullptr)
    {
        error = "no VSTPluginMain";
        return;
    }

    // The thread that creates the effect counts as known from here on, even before it makes its
    // first dispatcher call.
    knownThreads.noteThisThread();
    effect = entry (&Vst2Host::hostCallback);

    if (effect == nullptr)
    {
        error = "VSTPluginMain returned no effect";
        return;
    }

    if (effect->magic != kEffectMagic)
    {
        error = "the effect has the wrong magic";
        // With the pointer cleared, getEffect reports the failure, dispatch answers 0 and close
        // sends no effClose to a structure that is not an effect.
        effect = nullptr;
        return;
    }

    // The interface leaves the effect's user field to the host: it routes callbacks to us.
    effect->user = this;
}

Vst2Host::~Vst2Host()
{
    // effClose runs code in the library, so it has to come before dlclose.
    close();

    if (library != nullptr)
        dlclose (library);
}

VstIntPtr Vst2Host::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Noted before the call, so that a report the plug-in makes from inside it already counts as
    // coming from a known thread.
    knownThreads.noteThisThread();
    return effect != nullptr ? effect->dispatcher (effect, opcode, index, value, ptr, opt) : 0;
}

std::string Vst2Host::getString (int opcode, int index, size_t& bytesWritten)
{
    // Plug-ins write past the interface's nominal lengths (8 for parameter texts), so a host
    // hands over much more and looks at how far the plug-in wrote.
    static constexpr char untouched = '\x7f';
    // A filler byte no parameter text is likely to hold shows how far the plug-in wrote. For "SEQ
    // Mode" the last changed byte is the terminator at index 8, so bytesWritten becomes 9; a
    // buffer left alone gives 0. Bytes written after the terminator count too, though the returned
    // string ends before it.
    std::vector<char> buffer (512, untouched);
    dispatch (opcode, index, 0, buffer.data());

    const auto lastTouched = std::find_if (buffer.rbegin(), buffer.rend(), [] (char c) { return c != untouched; });
    bytesWritten = static_cast<size_t> (std::distance (lastTouched, buffer.rend()));

    const auto terminator = std::find (buffer.begin(), buffer.end(), '\0');
    return { buffer.begin(), terminator };
}

void Vst2Host::open (float newSampleRate, int maxBlockSize)
{
    // Set before effOpen, because the plug-in may ask for the sample rate, block size or time from
    // inside the calls below.
    sampleRate = newSampleRate;
    blockSize = maxBlockSize;

    timeInfo.sampleRate = sampleRate;
    timeInfo.tempo = tempo;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;

    dispatch (effOpen);
    dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);

    // A host reads every parameter once it has opened the plug-in, and keeps the values from then on.
    std::vector<float> values;

    // Read into a local vector without the lock: a report made from inside getParameter takes
    // callbackLock itself, and std::mutex cannot be locked twice by one thread.
    for (int index = 0; index < effect->numParams; ++index)
        values.push_back (effect->getParameter (effect, index));

    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        parameterRecord = std::move (values);
    }

    // A host provides one buffer for every input and output the effect reports, even for inputs
    // it has nothing to send to.
    const auto numInputs = static_cast<size_t> (std::max (0, effect->numInputs));
    // A negative count is raised to 0 first, since the cast would turn it into a huge size.
    const auto numOutputs = static_cast<size_t> (std::max (0, effect->numOutputs));
    inputs.assign (numInputs, std::vector<float> (static_cast<size_t> (blockSize), 0.0f));
    outputs.assign (numOutputs, std::vector<float> (static_cast<size_t> (blockSize), 0.0f));
    pointAtChannels();
}

void Vst2Host::start()
{
    // VST 2.4 switches the mains on before it starts processing; stop undoes the two in the
    // opposite order.
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    running = true;
}

void Vst2Host::stop()
{
    dispatch (effStopProcess);
    dispatch (effMainsChanged, 0, 0);
    running = false;
}

void Vst2Host::close()
{
    if (effect == nullptr)
        return;

    // An effect still processing is stopped first, so effClose always follows effStopProcess and
    // mains off.
    if (running)
        stop();

    dispatch (effClose);
    // The effect may free itself in effClose, so the pointer is dropped; a second close then
    // returns at once.
    effect = nullptr;
}

void Vst2Host::process (int numSamples)
{
    knownThreads.noteThisThread();
    // Cleared before the call, as the plug-in sends this block's events from inside
    // processReplacing. They can be read until the next process call.
    received.clear();

    for (auto& channel : outputs)
        std::fill (channel.begin(), channel.end(), 1.0f);

    // numSamples must not exceed the channels' length, which is the block size given to open
    // unless allowBlocksOf raised it.
    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), numSamples);
    // The plug-in has now had one block in which the time info could show the change, so the flag
    // goes down again.
    transportChanged = false;

    if (playing)
    {
        // The position moves on after the block, so the plug-in sees the time of the block's first
        // sample. At 48000 Hz and 120 bpm, 512 samples add 512 / 48000 * 120 / 60, about 0.0213
        // quarter notes. In 4/4 a bar has four quarters, so position 5.3 gives a bar start of 4.0.
        timeInfo.samplePos += numSamples;
        timeInfo.ppqPos += numSamples / static_cast<double> (sampleRate) * tempo / 60.0;
        timeInfo.barStartPos = std::floor (timeInfo.ppqPos / 4.0) * 4.0;
    }
}

void Vst2Host::setPlaying (bool shouldPlay) noexcept
{
    // The change stays pending until a block has run, so stopping and starting again between two
    // blocks still shows as a change.
    transportChanged = transportChanged || shouldPlay != playing;
    playing = shouldPlay;
}

void Vst2Host::sendMidi (const std::vector<ShortMessage>& messages)
{
    // VstEvents ends in an array of pointers as long as the events it holds.
    std::vector<VstMidiEvent> events (messages.size());
    // One block of bytes holds the header and all the pointers. sizeof (VstEvents) already
    // includes the array as declared, so this is a little more than needed and is enough for an
    // empty list too.
    std::vector<char> list (sizeof (VstEvents) + messages.size() * sizeof (VstEvent*));
    auto* header = reinterpret_cast<VstEvents*> (list.data());
    header->numEvents = static_cast<int> (messages.size());

    for (size_t i = 0; i < messages.size(); ++i)
    {
        auto& event = events[i];
        event.type = kVstMidiType;
        event.byteSize = static_cast<int> (sizeof (VstMidiEvent));
        event.deltaFrames = messages[i].deltaFrames;
        // A short message fills three of midiData's four bytes; the fourth stays 0 from the
        // vector's value initialisation.
        std::copy (std::begin (messages[i].bytes), std::end (messages[i].bytes), event.midiData);
        // Each pointer refers into events, which was given its full size above and so does not
        // move while the list is in use.
        header->events[i] = reinterpret_cast<VstEvent*> (&event);
    }

    // The plug-in copies the events during the call.
    dispatch (effProcessEvents, 0, 0, header);
}

VstIntPtr Vst2Host::setBypass (bool shouldBypass)
{
    return dispatch (Vst24Opcode::setBypass, 0, shouldBypass ? 1 : 0);
}

VstIntPtr Vst2Host::canDo (const char* what)
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (what));
}

void Vst2Host::idle()
{
    dispatch (effEditIdle);
}

std::optional<int> Vst2Host::getOutputPinFlags (int index)
{
    VstPinProperties properties {};

    // An answer of 0 means the output has no properties, which the caller can tell apart from
    // properties whose flags are 0.
    if (dispatch (effGetOutputProperties, index, 0, &properties) == 0)
        return std::nullopt;

    return properties.flags;
}

int Vst2Host::getNumCallbacks (int opcode) const
{
    const std::lock_guard<std::mutex> lock (callbackLock);
    // find rather than operator[], which would add an entry for an opcode that never came and does
    // not compile in a const method.
    const auto found = callbacksByOpcode.find (opcode);
    return found != callbacksByOpcode.end() ? found->second : 0;
}

int Vst2Host::getNumReportedValues (int index) const
{
    const std::lock_guard<std::mutex> lock (callbackLock);
    const auto found = reportedValuesByIndex.find (index);
    return found != reportedValuesByIndex.end() ? found->second : 0;
}

void Vst2Host::setParameter (int index, float value)
{
    {
        // The record takes the value before the plug-in does, so that a different value reported
        // from inside the call comes later and stands. An index outside the record, as every index
        // is before open, changes nothing here.
        const std::lock_guard<std::mutex> lock (callbackLock);

        if (index >= 0 && (size_t) index < parameterRecord.size())
            parameterRecord[(size_t) index] = value;
    }

    // Unlocked: the plug-in may report from inside the call.
    knownThreads.noteThisThread();
    effect->setParameter (effect, index, value);
}

float Vst2Host::getParameter (int index)
{
    knownThreads.noteThisThread();
    return effect->getParameter (effect, index);
}

std::vector<float> Vst2Host::getParameterRecord() const
{
    const std::lock_guard<std::mutex> lock (callbackLock);
    return parameterRecord;
}

int Vst2Host::findParameter (const std::string& name)
{
    // Asks the plug-in for each name in turn and returns the first match, so of two parameters
    // with the same name the lower index wins.
    for (int index = 0; index < effect->numParams; ++index)
    {
        size_t bytesWritten = 0;

        if (getString (effGetParamName, index, bytesWritten) == name)
            return index;
    }

    return -1;
}

void Vst2Host::pointAtChannels()
{
    inputPointers.clear();
    outputPointers.clear();

    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());

    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());
}

void Vst2Host::allowBlocksOf (int numSamples)
{
    // Channels only grow, and blockSize keeps what open announced: after open with 512 and
    // allowBlocksOf (1024), audioMasterGetBlockSize still answers 512.
    for (auto* channels : { &inputs, &outputs })
        for (auto& channel : *channels)
            if (channel.size() < static_cast<size_t> (numSamples))
                channel.resize (static_cast<size_t> (numSamples), 0.0f);

    // Growing a channel can move its storage, which would leave the old pointers dangling.
    pointAtChannels();
}

std::vector<char> Vst2Host::getChunk()
{
    // The plug-in answers with a pointer to memory of its own and the size as the return value.
    // The bytes are copied at once, so the result does not depend on how long that memory lasts.
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    return { bytes, bytes + size };
}

VstIntPtr Vst2Host::setChunk (std::vector<char> chunk)
{
    // The chunk is taken by value, which gives the plug-in writable storage of the host's that
    // lasts for the whole call. Index 0 stands for the bank, as in getChunk.
    return dispatch (effSetChunk, 0, static_cast<VstIntPtr> (chunk.size()), chunk.data());
}

//==============================================================================
VstIntPtr Vst2Host::hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // What the host does here (recording the events it receives) is not the plug-in's work: a
    // guard that counts the plug-in's allocations leaves it out.
    const RealtimeGuardPause hostsOwnWork;

    // The plug-in calls before it has an effect and while it builds it, before we set the user
    // field: those calls only get the answers that need no host state.
    if (effect != nullptr && effect->user != nullptr)
        return static_cast<Vst2Host*> (effect->user)->answerRequest (opcode, index, value, ptr, opt);

    return answerStatelessRequest (opcode, ptr);
}

VstIntPtr Vst2Host::answerStatelessRequest (int opcode, void* ptr)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;

        case audioMasterGetVendorString:
        case audioMasterGetProductString:
            if (ptr == nullptr)
                return 0;

            // Both names are 14 characters, so this writes 15 bytes with the terminator into the
            // plug-in's buffer.
            std::strcpy (static_cast<char*> (ptr), opcode == audioMasterGetVendorString ? hostVendor : hostProduct);
            return 1;

        case audioMasterGetVendorVersion:
            return 1;

        case audioMasterCanDo:
            return hostCanDo (static_cast<const char*> (ptr)) ? 1 : 0;

        default:
            return 0;
    }
}

void Vst2Host::answerReportsWith (std::function<void()> answer)
{
    const std::lock_guard<std::mutex> lock (callbackLock);
    reportAnswer = std::move (answer);
}

void Vst2Host::answerAutomationWith (std::function<void (int, float)> answer)
{
    const std::lock_guard<std::mutex> lock (callbackLock);
    automationAnswer = std::move (answer);
}

VstIntPtr Vst2Host::answerRequest (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Copies of the answer functions are taken under the lock and called after it is released. An
    // answer can therefore use getParameterRecord, getNumCallbacks or setParameter, which lock
    // again, and can be replaced on another thread while it runs.
    std::function<void()> answer;
    std::function<void (int, float)> answerAutomation;

    if (isReport (opcode) && ! knownThreads.containsThisThread())
        ++reportsOnUnknownThreads;

    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        ++callbacksByOpcode[opcode];

        if (isReport (opcode))
            answer = reportAnswer;

        if (opcode == audioMasterAutomate)
        {
            answerAutomation = automationAnswer;
            // Counted for any index, while the record below takes just the indices it holds: a
            // report that comes before open has filled the record is counted but not stored.
            ++reportedValuesByIndex[index];

            if (index >= 0 && (size_t) index < parameterRecord.size())
                parameterRecord[(size_t) index] = opt;
        }
    }

    if (answer != nullptr)
        answer();

    if (answerAutomation != nullptr)
        answerAutomation (index, opt);

    switch (opcode)
    {
        case audioMasterGetTime:
        {
            ++timeRequests;
            // The flags are built afresh for each request, so they follow setPlaying and
            // setSmpteFrameRate at once. With no SMPTE rate set, the field is 0 and its valid flag
            // stays off.
            timeInfo.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid
                           | (playing ? kVstTransportPlaying : 0) | (transportChanged ? kVstTransportChanged : 0)
                           | (smpteFrameRate.has_value() ? kVstSmpteValid : 0);
            timeInfo.smpteFrameRate = smpteFrameRate.value_or (0);
            // The plug-in gets a pointer to the host's own structure, not a copy, so process
            // changes what it points at after each block.
            return reinterpret_cast<VstIntPtr> (&timeInfo);
        }

        case audioMasterProcessEvents:
            if (ptr != nullptr)
                receiveEvents (*static_cast<const VstEvents*> (ptr));

            return 1;

        case audioMasterWantMidi:
            midiRequested = value != 0;
            return 1;

        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr> (sampleRate);

        case audioMasterGetBlockSize:
            return blockSize;

        default:
            // Opcodes that need nothing of this host get the same answers as before the effect
            // existed, after being counted above.
            return answerStatelessRequest (opcode, ptr);
    }
}

void Vst2Host::receiveEvents (const VstEvents& events)
{
    for (int i = 0; i < events.numEvents; ++i)
    {
        const auto* event = events.events[i];

        if (event == nullptr)
            continue;

        // The events belong to the plug-in, so their contents are copied. An event of another
        // type, or a sysex without data, is still recorded with its type and offset but with no
        // bytes.
        ReceivedEvent copy;
        copy.type = event->type;
        copy.deltaFrames = event->deltaFrames;

        if (event->type == kVstMidiType)
        {
            const auto* midi = reinterpret_cast<const VstMidiEvent*> (event);
            copy.bytes.assign (std::begin (midi->midiData), std::end (midi->midiData));
        }
        else if (event->type == kVstSysExType)
        {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
            const auto* dump = reinterpret_cast<const unsigned char*> (sysex->sysexDump);

            if (dump != nullptr && sysex->dumpBytes > 0)
                copy.bytes.assign (dump, dump + sysex->dumpBytes);
        }

        received.push_back (std::move (copy));
    }
}

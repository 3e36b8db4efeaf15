#pragma once

#include <pluginterfaces/fst/aeffectx.h>

#include "KnownThreads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/** Effect opcodes by their VST 2.4 numbers, where the fst headers give a placeholder (above
    100000) that no host sends. */
namespace Vst24Opcode
{
    static constexpr int setBypass = 44;
    static constexpr int getTailSize = 52;
    static constexpr int getNumMidiInputChannels = 78;
    static constexpr int getNumMidiOutputChannels = 79;
}

/** Host callback opcodes by their VST 2.4 numbers, where the fst headers give a placeholder. */
namespace Vst24HostOpcode
{
    static constexpr int ioChanged = 13;
    static constexpr int updateDisplay = 42;
}

/** VstPinProperties flags by their VST 2.4 numbers, where the fst headers give 0. */
namespace Vst24PinFlag
{
    static constexpr int isActive = 1;
    static constexpr int isStereo = 2;
    static constexpr int useSpeaker = 4;
}

/** The time info a host hands over, as VST 2.4 lays it out. fst's puts the SMPTE offset and frame
    rate after the flags, past these 88 bytes, and has two fields of its own making where VST 2.4
    keeps them. */
struct Vst24TimeInfo
{
    double samplePos, sampleRate, nanoSeconds, ppqPos, tempo, barStartPos, cycleStartPos, cycleEndPos;
    std::int32_t timeSigNumerator, timeSigDenominator, smpteOffset, smpteFrameRate, samplesToNextClock, flags;
};

/** A minimal VST 2.4 host of our own: loads one plug-in library, makes the dispatcher calls a host
    makes, answers the plug-in's callbacks (time info of our transport, MIDI it sends) and records
    what the plug-in sends. All calls come from one thread, the way a host's audio and message
    work is serialised in a test; JUCE's wrapper may also call back from a message thread of its
    own, which the callback counts allow for. */
class Vst2Host
{
public:
    /** One event as it reached the host: the four bytes of a short message or a sysex dump. */
    struct ReceivedEvent
    {
        int type = 0; // kVstMidiType, kVstSysExType or whatever else the plug-in sent
        int deltaFrames = 0;
        std::vector<unsigned char> bytes;
    };

    /** Loads the library and creates the effect; on failure getEffect() is nullptr and
        getError() says why. */
    explicit Vst2Host (const std::string& libraryPath);
    ~Vst2Host();

    AEffect* getEffect() const noexcept { return effect; }
    const std::string& getError() const noexcept { return error; }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** Asks for a string into a generous buffer; bytesWritten reports how many bytes the
        plug-in touched (the terminator included). */
    std::string getString (int opcode, int index, size_t& bytesWritten);

    void open (float sampleRate, int maxBlockSize); // effOpen, effSetSampleRate, effSetBlockSize
    void start();                                   // effMainsChanged on, effStartProcess
    void stop();                                    // effStopProcess, effMainsChanged off

    /** One processReplacing call. The outputs are filled with 1 before, so silence shows that the
        plug-in wrote them; the received events are those of this block only. */
    void process (int numSamples);

    void setPlaying (bool shouldPlay) noexcept;

    /** The SMPTE frame rate (VstTimeInfo::smpteFrameRate) the time info gives from now on, or
        none. */
    void setSmpteFrameRate (std::optional<int> rate) noexcept { smpteFrameRate = rate; }

    /** A short MIDI message for the next block, at a sample offset within it. */
    struct ShortMessage
    {
        unsigned char bytes[3] {};
        int deltaFrames = 0;
    };

    /** Hands the plug-in MIDI for the next block (effProcessEvents), as a host does before it
        calls processReplacing. */
    void sendMidi (const std::vector<ShortMessage>& messages);

    /** effSetBypass (44), the plug-in's answer returned. */
    VstIntPtr setBypass (bool shouldBypass);

    /** effCanDo with one of the interface's canDo strings: 1 yes, -1 no, 0 don't know. */
    VstIntPtr canDo (const char* what);

    /** The effect's setParameter and getParameter, values normalised to 0..1; the host's record
        of the parameter takes a value it sets first. */
    void setParameter (int index, float value);
    float getParameter (int index);

    /** The host's record of every parameter, normalised to 0..1: what it read when it opened the
        plug-in, then the last value it set or the plug-in reported (audioMasterAutomate, from
        any thread). Empty before open. */
    std::vector<float> getParameterRecord() const;

    /** effEditIdle, which a host sends over and over while the plug-in's editor is open: JUCE's
        wrapper delivers its pending messages in it. */
    void idle();

    /** The flags of an output's effGetOutputProperties, or none when the plug-in has none. */
    std::optional<int> getOutputPinFlags (int index);

    /** Has the host's answer to each of the plug-in's reports (a parameter's value or edit
        gesture, a display or bus change) call answer first, on the plug-in's calling thread. */
    void answerReportsWith (std::function<void()> answer);

    /** Has the host's answer to each audioMasterAutomate call answer with the parameter's index
        and value, on the plug-in's calling thread, after any answer of answerReportsWith. */
    void answerAutomationWith (std::function<void (int index, float value)> answer);

    /** How often the plug-in has called back with an opcode, from any thread. */
    int getNumCallbacks (int opcode) const;

    /** How many values of parameter index the plug-in has reported (audioMasterAutomate), from
        any thread. */
    int getNumReportedValues (int index) const;

    /** How many of the plug-in's reports (a parameter's value or edit gesture, a display or bus
        change) came on a thread the host does not know: one that never called the plug-in
        through this host. A host answers a report on the thread it comes on, and some hosts
        (Ardour writing an automation lane) end on a thread of the plug-in's own. */
    int getReportsOnUnknownThreads() const noexcept { return reportsOnUnknownThreads.load(); }

    /** The parameter index of a name as effGetParamName gives it, or -1. */
    int findParameter (const std::string& name);

    /** Makes the host's channel buffers hold blocks of up to numSamples, more than open announced,
        as a host that sends longer blocks than it said has them. */
    void allowBlocksOf (int numSamples);

    const std::vector<ReceivedEvent>& getReceivedEvents() const noexcept { return received; }
    const std::vector<float>& getOutput (int channel) const { return outputs.at (static_cast<size_t> (channel)); }
    int getNumTimeRequests() const noexcept { return timeRequests; }
    bool wasMidiRequested() const noexcept { return midiRequested; }

    /** effGetChunk of the whole bank, copied out of the plug-in's memory. */
    std::vector<char> getChunk();
    VstIntPtr setChunk (std::vector<char> chunk);

private:
    static VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    static VstIntPtr answerStatelessRequest (int opcode, void* ptr);
    VstIntPtr answerRequest (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void receiveEvents (const VstEvents& events);
    void close();
    /** Points the channel pointers handed to the plug-in at the channels' storage. */
    void pointAtChannels();

    static constexpr double tempo = 120.0;

    void* library = nullptr;
    AEffect* effect = nullptr;
    std::string error;

    float sampleRate = 44100.0f;
    int blockSize = 512;
    bool running = false;

    Vst24TimeInfo timeInfo {};
    bool playing = false, transportChanged = false;
    std::optional<int> smpteFrameRate;
    int timeRequests = 0;
    bool midiRequested = false;

    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    std::vector<ReceivedEvent> received;

    // JUCE's wrapper calls back from its message thread too.
    mutable std::mutex callbackLock;
    std::map<int, int> callbacksByOpcode, reportedValuesByIndex;
    std::function<void()> reportAnswer;
    std::function<void (int, float)> automationAnswer;
    std::vector<float> parameterRecord;

    KnownThreads knownThreads;
    std::atomic<int> reportsOnUnknownThreads { 0 };

    Vst2Host (const Vst2Host&) = delete;
    Vst2Host& operator= (const Vst2Host&) = delete;
};

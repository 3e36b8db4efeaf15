#pragma once

#include <juce_core/juce_core.h>

#include <lv2/state/state.h>

#include <map>
#include <memory>
#include <string>

/** The built LV2 plug-in instantiated as an LV2 host does, through the descriptor its binary
    exports, to reach what JUCE's LV2 hosting hides: the status with which the plug-in's state
    interface answers a restore, and run() with the block lengths a host picks. Its ports are
    connected and it is activated at construction. One instance for the object's lifetime.
    [message thread, but run() on the thread that stands for the host's audio thread] */
class Lv2Host
{
public:
    /** Instantiates with a bufs:maxBlockLength of maxBlockLength samples. */
    explicit Lv2Host (int maxBlockLength = 512);
    ~Lv2Host();

    /** Why the plug-in could not be loaded or instantiated; empty when it was. */
    juce::String getError() const { return error; }

    /** The state string the plug-in stores, without its terminating zero; empty on failure. */
    std::string save();

    /** The status with which the plug-in's save answers, and in stateString what it stored
        (empty when it stored nothing). */
    LV2_State_Status save (std::string& stateString);

    /** Hands the plug-in's restore the state string, as a host hands back what the plug-in stored:
        the text and its terminating zero. */
    LV2_State_Status restore (const std::string& stateString);

    /** Whether the transport rolls: each run's input then starts with a time:Position at 120 bpm
        in 4/4, advanced by the samples of the runs before. */
    void setPlaying (bool shouldPlay);

    /** Makes the host's output channels hold blocks of up to numSamples, more than the plug-in
        was told, as a host that breaks the bufs:maxBlockLength contract does. */
    void allowBlocksOf (int numSamples);

    /** One run() of numSamples. The output channels are filled with 1 first, so that silence
        shows the plug-in wrote them; what the host does around the call (its input, reading the
        output) is left out of a RealtimeGuard's count. */
    void run (int numSamples);

    /** Whether the last run wrote 0 to the first numSamples of every output channel and left the
        rest of the host's channels as it was. */
    bool lastRunWasSilentWithinItsBlock() const;

    /** The MIDI note-ons that the runs have written, all together. */
    int getNumNoteOns() const;

    /** Where in a run's input a host puts a set: at the run's start, or at its last frame, as
        Ardour puts the sets of its controls. */
    enum class SetAt
    {
        start,
        lastFrame
    };

    /** Puts a patch:Set of the parameter with this id, its value in the parameter's own range, in
        the next run's input where at says, as a host automates a parameter; each call adds one, in
        order among those at the same frame. Call it on the thread that runs the plug-in. */
    void setParameterInNextRun (const juce::String& parameterId, float value, SetAt at = SetAt::start);

    /** The host's record of each parameter it has heard of, by id, in the parameter's own range:
        the last value it set, or the plug-in reported since (a patch:Set on run()'s output).
        Call it on the thread that runs the plug-in. */
    std::map<juce::String, float> getHostsRecord() const;

    /** How many patch:Sets of the parameter with this id the runs' outputs have carried. Call it
        on the thread that runs the plug-in. */
    int getNumReports (const juce::String& parameterId) const;

    /** As restore, but safe to call from several threads at once: each call hands the plug-in
        its own copy of the string (restore keeps one for the host). */
    LV2_State_Status restoreFromAnyThread (const std::string& stateString);

    /** The instance's handle, which a UI with instance access is given. */
    void* getInstanceHandle() const;

private:
    struct Plugin;

    std::unique_ptr<Plugin> plugin;
    juce::String error;
};

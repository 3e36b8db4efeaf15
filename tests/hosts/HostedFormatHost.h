#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

/** The built plug-in in one format, driven as that format's host drives it from each of its
    threads: the state saved and restored, the editor shown in a window of the host's, the GUI
    thread's idle work, blocks and a snapshot selection. [see each function] */
class FormatHost
{
public:
    enum class Format { vst2, vst3, lv2 };

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    /** An instance in the format, its processing prepared. */
    static std::unique_ptr<FormatHost> create (Format format);

    virtual ~FormatHost() = default;

    /** Why the plug-in could not be loaded; empty when it was. */
    virtual juce::String getError() const = 0;

    /** The plug-in's chunk as the format's state call gives it. Any thread; one at a time. */
    virtual juce::MemoryBlock save() = 0;

    /** Hands the format's state call the chunk. Any thread, several at once and beside a save. */
    virtual void restore (const juce::MemoryBlock& chunk) = 0;

    /** Restores as the host does on its GUI thread: a VST3 host then hands the edit controller
        the component's state too (and reads the values it then holds), so that it knows the
        restored values. [GUI thread] */
    virtual void restoreOnGuiThread (const juce::MemoryBlock& chunk) { restore (chunk); }

    /** Shows and closes the editor in a window of the host's. [GUI thread] */
    virtual void showEditor() = 0;
    virtual void hideEditor() = 0;

    /** The plug-in's share of the GUI thread's work while its editor is shown: effEditIdle, a
        round of the run loop the VST3's view is attached to, the LV2 UI's idle. [GUI thread] */
    virtual void idle() = 0;

    /** One block of the host's. [audio thread] */
    virtual void processBlock() = 0;

    /** Selects a snapshot (0..11) as the host does from the calling thread: VST 2.4's
        setParameter, VST3's host control (the edit controller's setParamNormalized, and the next
        block's input parameter changes), an LV2 patch:Set in the next run's input (so a run must
        follow on the same thread). */
    virtual void selectSnapshot (int snapshot) = 0;

    /** Sets a parameter (its index in the plug-in's order, its value normalised to 0..1) as the
        host's own control does from the calling thread, as selectSnapshot does; the host's record
        takes the value. */
    virtual void setParameter (int index, float normalised) = 0;

    /** Has the host's answer to each report of a parameter's value or edit gesture (VST 2.4
        audioMasterAutomate and the like, VST3 performEdit, beginEdit, endEdit, restartComponent
        and each output parameter change of a block) call answer first, on the thread the report
        reaches the host on: the plug-in's calling thread, or the audio thread within a block.
        LV2 reports through run()'s output, which the host reads itself. [before the plug-in
        reports] */
    virtual void answerReportsWith (std::function<void()> answer) = 0;

    /** The host's record of each parameter in the plug-in's order, normalised to 0..1: the last
        value the plug-in reported (VST 2.4 audioMasterAutomate, VST3 performEdit or a block's
        output parameter change, LV2 a patch:Set on run()'s output) or the host set or read
        itself (a VST3 host reads the controller's values when the plug-in says they changed);
        for LV2, -1 where the host has heard nothing yet. [GUI thread; for LV2 the thread that
        runs the blocks] */
    virtual std::vector<float> getHostRecord() = 0;

    /** How many of the plug-in's reports came on a thread the host does not know, one that never
        called the plug-in through it (VST 2.4 and VST3; an LV2 host reads run()'s output on its
        own thread). [any thread] */
    virtual int getReportsOnUnknownThreads() const { return 0; }

    /** How the host heard a parameter's reports, in the format that has more than one way:
        VST3's performEdit, on the GUI thread (the one that created the host) or another, and
        its blocks' output parameter changes. None for the other formats. [any thread] */
    struct ReportPaths
    {
        int performEditsOnGuiThread = 0;
        int performEditsOnOtherThreads = 0;
        int outputParameterChanges = 0;
    };

    virtual std::optional<ReportPaths> getReportPaths (int /*index*/) const { return std::nullopt; }

    /** About 10 ms of a host's GUI thread: its own message loop, then idle(). [GUI thread] */
    void driveGuiThread();
};

/** A host's audio thread: a block about every 10 ms from its start to its end, as a host runs
    blocks all the time, whatever its other threads do. The plug-in's reports that wait for a
    block (VST 2.4's from its own message thread, VST3's output parameter changes) reach the host
    there. */
class HostAudioThread
{
public:
    explicit HostAudioThread (FormatHost& host);
    ~HostAudioThread();

    /** How many blocks have been processed. */
    int getNumBlocks() const noexcept { return numBlocks.load(); }

private:
    FormatHost& host;
    std::atomic<bool> stopping { false };
    std::atomic<int> numBlocks { 0 };
    std::thread thread;

    HostAudioThread (const HostAudioThread&) = delete;
    HostAudioThread& operator= (const HostAudioThread&) = delete;
};

class ScopedWindowManager;

/** A window manager for a test that shows editors, started before anything opens the display;
    nullptr where it cannot run (no display or no manager, or other tests in the process that
    may have opened the display already), and the test is then skipped. */
std::unique_ptr<ScopedWindowManager> startWindowManagerForEditors();

/** A window of the host's, for the plug-in's editor to be embedded in. [GUI thread] */
struct HostWindow : public juce::Component
{
    HostWindow();
};

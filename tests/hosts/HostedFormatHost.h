#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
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
        the component's state too, so that it knows the restored values. [GUI thread] */
    virtual void restoreOnGuiThread (const juce::MemoryBlock& chunk) { restore (chunk); }

    /** Shows and closes the editor in a window of the host's. [GUI thread] */
    virtual void showEditor() = 0;
    virtual void hideEditor() = 0;

    /** The plug-in's share of the GUI thread's work while its editor is shown (effEditIdle, the
        LV2 UI's idle call), or nothing; the VST3's run loop is the host's message loop, which
        driveGuiThread runs. [GUI thread] */
    virtual void idle() = 0;

    /** One block of the host's. [audio thread] */
    virtual void processBlock() = 0;

    /** Selects a snapshot (0..11) as the host does from the calling thread: VST 2.4's
        setParameter, a parameter set through JUCE's VST3 hosting, an LV2 patch:Set in the next
        run's input (so a run must follow on the same thread). */
    virtual void selectSnapshot (int snapshot) = 0;

    /** Sets a parameter (its index in the plug-in's order, its value normalised to 0..1) as the
        host does from the calling thread: VST 2.4's setParameter, JUCE's hosted parameter's
        setValue (a host's own control), an LV2 patch:Set in the next run's input (so a run must
        follow on the same thread). */
    virtual void setParameter (int index, float normalised) = 0;

    /** Has the host's answer to each report of a parameter's value or edit gesture (VST 2.4
        audioMasterAutomate and the like, VST3 performEdit, beginEdit and endEdit) call answer
        first, on the thread the plug-in reports from. LV2 reports through run()'s output, which
        the host reads itself. [before the plug-in reports] */
    virtual void answerReportsWith (std::function<void()> answer) = 0;

    /** The host's record of each parameter in the plug-in's order, normalised to 0..1: the last
        value the plug-in reported (VST 2.4 audioMasterAutomate, VST3 performEdit, LV2 a patch:Set
        on run()'s output) or the host set or read itself; for LV2, -1 where the host has heard
        nothing yet. [GUI thread; for LV2 the thread that runs the blocks] */
    virtual std::vector<float> getHostRecord() = 0;

    /** About 10 ms of a host's GUI thread: its own message loop, then idle(). [GUI thread] */
    void driveGuiThread();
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

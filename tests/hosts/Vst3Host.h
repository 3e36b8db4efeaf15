#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/** A minimal VST3 host of our own on the SDK's interfaces, driven the way a real host (Ardour)
    drives a plug-in from its threads: it loads the bundle's module, creates the audio effect's
    component and edit controller, connects them both ways, hands the controller its component
    handler and the component's state, and processes blocks with the parameter changes its own
    controls queued; it reads the plug-in's output parameter changes and performEdit into its
    record of every parameter. The plug-in's view goes into a window of the host's, through a
    frame whose run loop is the host's GUI thread's.

    The host's UI thread is the one that creates it; a thread that calls the plug-in through this
    host is one the host knows. Parameters go by index in the plug-in's order, values normalised
    to 0..1. */
class Vst3Host
{
public:
    /** Loads the bundle (a .vst3 folder) and sets the plug-in up for processing; on failure
        getError() says why and nothing else may be called. [UI thread] */
    explicit Vst3Host (const std::string& bundlePath, double sampleRate = 48000.0, int maxBlockSize = 512);

    /** Takes the plug-in down in the reverse order. [UI thread] */
    ~Vst3Host();

    const std::string& getError() const noexcept;

    int getNumParameters() const noexcept;

    /** The index of the parameter with this title, or -1. */
    int findParameter (const std::string& title) const;

    /** Sets a parameter as the host's own control does from the UI thread: the controller takes
        it at once, the next block's input parameter changes carry it to the processor, and the
        host's record takes it. */
    void setParameter (int index, double normalised);

    /** Sets a parameter in the next block's input parameter changes alone, as a host's
        automation does; the host's record takes the value. [any thread] */
    void setParameterInNextBlock (int index, double normalised);

    /** Sets a parameter through the controller alone (IEditController::setParamNormalized), as a
        host hands on a value it heard or one of its controls set, without queuing it for a block;
        the host's record takes the value. [UI thread] */
    void setParameterOnController (int index, double normalised);

    /** The controller's value of a parameter (IEditController::getParamNormalized). */
    double getParameter (int index) const;

    /** One block of silence through IAudioProcessor::process, with the parameter changes queued
        since the last block, a process context of the host's transport, and event lists; reads
        the block's output parameter changes into the record. [audio thread] */
    void process (int numSamples);

    /** The transport the next blocks' process context shows: playing, or stopped. */
    void setPlaying (bool shouldPlay) noexcept;

    /** The host's record of every parameter: what the controller gave once the host had synced it
        with the component, then the last value the host set, the plug-in reported (performEdit,
        an output parameter change) or the controller gave when the plug-in asked the host to read
        its values again (restartComponent with kParamValuesChanged). [any thread] */
    std::vector<double> getParameterRecord() const;

    /** How many performEdit calls (of them, how many on a thread other than the host's UI
        thread) and output parameter changes (a block's last point of the parameter's queue) have
        reported a parameter. [any thread] */
    int getNumPerformEdits (int index) const;
    int getNumPerformEditsOffUiThread (int index) const;
    int getNumOutputParameterChanges (int index) const;

    /** What the plug-in has called on the host's IComponentHandler. */
    enum class Call { beginEdit, performEdit, endEdit, restartComponent };
    int getNumCalls (Call call) const;

    /** How many of the plug-in's reports (beginEdit, performEdit, endEdit, restartComponent) came
        on a thread the host does not know: one that never called the plug-in through this host.
        A host answers a report on the thread it comes on, and some hosts (Ardour writing an
        automation lane) end on a thread of the plug-in's own. */
    int getReportsOnUnknownThreads() const noexcept;

    /** Has the host's answer to each of the plug-in's reports (an IComponentHandler call, or an
        output parameter change read after a block) call answer first, on the thread the report
        reaches the host on: the plug-in's calling thread, or the audio thread within process. */
    void answerReportsWith (std::function<void()> answer);

    /** Has the host's answer to each value the plug-in reports (performEdit, an output parameter
        change) call answer with the parameter's index and value, after any answer of
        answerReportsWith. */
    void answerValuesWith (std::function<void (int index, double value)> answer);

    /** The component's state (IComponent::getState). [any thread] */
    std::vector<char> getState();

    /** Restores as a host does: IComponent::setState, then IEditController::setComponentState with
        the same stream, so that the controller knows the restored values. [any thread] */
    bool setState (const std::vector<char>& state);

    /** IComponent::setState alone, as a host's state call that leaves the controller be. */
    bool setComponentStateOnly (const std::vector<char>& state);

    /** Creates the controller's "editor" view and attaches it to the X11 window (its id), with a
        frame of the host's whose run loop idle() runs. While a view is attached, JUCE's wrapper
        runs its messages on that run loop's thread. False when there is no view to attach.
        [UI thread] */
    bool showEditor (std::uintptr_t parentWindow);

    /** Removes the view. [UI thread] */
    void hideEditor();

    bool isEditorShown() const noexcept;

    /** Runs the host's run loop once: each registered file descriptor that is readable now, then
        each timer that is due. [the UI thread, which the plug-in's view runs on] */
    void idle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    Vst3Host (const Vst3Host&) = delete;
    Vst3Host& operator= (const Vst3Host&) = delete;
};

#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

/** Whether the process has an X display: a popup menu or a window opens one, and JUCE crashes
    without it rather than failing. */
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/** The window-manager turn of the test's X display, held for its lifetime. ctest runs the tests
    in processes of their own, several at once on one virtual display, and two managers on one
    display fight over its windows: a window can then be moved and resized back and forth for
    ever. Tests that run a manager take turns (an advisory lock, which ends with the process). */
class WindowManagerTurn
{
public:
    WindowManagerTurn()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789.");
        const auto path = "/tmp/.kova-window-manager-" + display + ".lock";
        fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

        if (fd >= 0)
            while (::flock (fd, LOCK_EX) != 0 && errno == EINTR) {}
    }

    ~WindowManagerTurn()
    {
        if (fd >= 0)
            ::close (fd);
    }

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (WindowManagerTurn)
};

/** Runs Debian's matchbox-window-manager on the test's X display for its lifetime, in its turn
    (above). A test that needs a real window or peer holds one of these, so that its windows meet
    a window manager as on a desktop (on a bare virtual display JUCE 7 looks the manager's atoms up
    in vain); it stops only the process it started. */
class ScopedWindowManager
{
public:
    ScopedWindowManager()
    {
        const juce::File binary ("/usr/bin/matchbox-window-manager");

        if (! binary.existsAsFile() || ! hasDisplay())
            return;

        running = startAndWaitUntilManaging ({ binary.getFullPathName(), "-use_titlebar", "no" });
    }

    ~ScopedWindowManager()
    {
        // Gone before the next test's turn begins, even one that never managed in time.
        if (process.isRunning() && process.kill())
            process.waitForProcessToFinish (5000);
    }

    bool isRunning() const noexcept { return running; }

    /** JUCE reads the window manager's atoms once, when the first test that needs the display
        opens it; a manager started later comes too late. ctest runs every case in a process of
        its own, where this is the only test. */
    static bool displayMayAlreadyBeOpen()
    {
        return ::testing::UnitTest::GetInstance()->test_to_run_count() > 1;
    }

private:
    /** Windows must not appear before the manager has claimed the display: it has once the
        root window names its check window and that window, alive, names itself (EWMH). The root
        may still name the check window of a manager the last test stopped, while another client
        kept the display open; that window is gone with its manager, and once the display's last
        client leaves the server resets and forgets every atom the manager made. A test that
        went on then, before its own manager ran, opened its windows on a bare display.
        A manager that connects while the server resets cannot open the display and exits: it is
        started again. */
    bool startAndWaitUntilManaging (const juce::StringArray& command)
    {
        const auto end = juce::Time::getMillisecondCounter() + 30000; // ends a hang only

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (! process.isRunning() && ! process.start (command, 0))
                return false;

            const auto checkWindow = checkWindowNamedBy ({ "-root" });

            if (checkWindow.isNotEmpty() && checkWindowNamedBy ({ "-id", checkWindow }) == checkWindow)
                return true;

            juce::Thread::sleep (20);
        }

        return false;
    }

    /** The window that _NET_SUPPORTING_WM_CHECK names on the window xprop's arguments pick, or
        nothing where there is no such window or property. */
    static juce::String checkWindowNamedBy (juce::StringArray windowArguments)
    {
        windowArguments.insert (0, "xprop");
        windowArguments.add ("_NET_SUPPORTING_WM_CHECK");
        juce::ChildProcess xprop;

        if (! xprop.start (windowArguments, juce::ChildProcess::wantStdOut))
            return {};

        return xprop.readAllProcessOutput().fromFirstOccurrenceOf ("window id # ", false, false).trim();
    }

    WindowManagerTurn turn;
    juce::ChildProcess process;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedWindowManager)
};

/** In a test body: starts a window manager named name for the rest of the test, or skips the
    test where it cannot have one. Use it before anything opens the display. */
#define KOVA_START_WINDOW_MANAGER_OR_SKIP(name)                                         \
    if (ScopedWindowManager::displayMayAlreadyBeOpen())                                 \
        GTEST_SKIP() << "needs a process of its own (as ctest runs it)";                \
                                                                                        \
    const ScopedWindowManager name;                                                     \
                                                                                        \
    if (! name.isRunning())                                                             \
        GTEST_SKIP() << "needs matchbox-window-manager and a display"

/** In a test body: skips the test where there is no display to open (outside xvfb-run). Use it
    before anything opens a popup menu or a window. */
#define KOVA_SKIP_WITHOUT_DISPLAY()                                                     \
    if (! hasDisplay())                                                                 \
        GTEST_SKIP() << "needs a display (run it under xvfb-run)"

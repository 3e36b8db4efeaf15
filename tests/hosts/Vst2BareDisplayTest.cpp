#include <gtest/gtest.h>

#include "Vst2Host.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

// A host's window on a display where no window manager has ever run, with Xlib's default error
// handler in place, which ends the process at the first X error (a host that installs no handler
// of its own has it; JUCE installs one only in an application of its own, never in a plug-in).
// On such a display the window-manager atoms JUCE looks up only if they exist (WM_PROTOCOLS,
// WM_STATE) are None, and the plug-in's window must not use them in a request.
namespace
{
    /** Set in the process the test starts on a display of its own. */
    constexpr auto onBareDisplay = "KOVA_ON_BARE_DISPLAY";

    /** A window of the host's own, made with Xlib on its own connection, for the editor. */
    class BareHostWindow
    {
    public:
        BareHostWindow() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 800, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~BareHostWindow()
        {
            if (display == nullptr)
                return;

            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        /** Whether any client has made the atom a window manager names its protocols with. */
        bool displayHasWindowManagerAtoms() const { return XInternAtom (display, "WM_PROTOCOLS", True) != None; }

        /** Waits for the server's answer to everything sent so far. */
        void sync() const { XSync (display, False); }

        ::Display* display;
        ::Window window = 0;

        JUCE_DECLARE_NON_COPYABLE (BareHostWindow)
    };

    /** Runs the current test again in a process of its own on a new virtual display (xvfb-run
        takes the first free one from a number of its own, so that runs at once seldom try the
        same); returns its exit code and output, or nothing when it did not end. */
    std::optional<std::pair<int, juce::String>> runOnNewDisplay()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        const auto firstDisplay = 1000 + juce::Random::getSystemRandom().nextInt (30000);
        juce::ChildProcess child;

        if (! child.start (juce::StringArray { "xvfb-run", "-a", "-n", juce::String (firstDisplay),
                                               "env", juce::String (onBareDisplay) + "=1", self.getFullPathName(),
                                               juce::String ("--gtest_filter=") + info->test_suite_name() + "." + info->name() }))
            return std::nullopt;

        // Its few lines fit in the pipe, so it ends without being read.
        if (! child.waitForProcessToFinish (120000))
        {
            child.kill();
            return std::nullopt;
        }

        const auto output = child.readAllProcessOutput();
        return std::make_pair ((int) child.getExitCode(), output);
    }
}

TEST (Vst2BareDisplay, TheEditorOpensAndClosesInAHostWindowOnADisplayNoWindowManagerRanOn)
{
    if (juce::SystemStats::getEnvironmentVariable (onBareDisplay, {}).isEmpty())
    {
        if (! juce::File ("/usr/bin/xvfb-run").existsAsFile())
            GTEST_SKIP() << "needs xvfb-run";

        const auto result = runOnNewDisplay();
        ASSERT_TRUE (result.has_value()) << "the host on its own display did not end within 120 s";
        EXPECT_EQ (result->first, 0) << result->second;
        return;
    }

    const BareHostWindow hostWindow;
    ASSERT_NE (hostWindow.display, nullptr);
    ASSERT_FALSE (hostWindow.displayHasWindowManagerAtoms()) << "a window manager has run on this display";

    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    host.open (48000.0f, 512);
    host.start();

    ERect* rect = nullptr;
    host.dispatch (effEditGetRect, 0, 0, &rect);
    EXPECT_EQ (host.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (hostWindow.window)), 1);

    // The plug-in's requests reach the server on its own connection; its errors come back while
    // it handles its events, in the idle calls.
    for (int i = 0; i < 30; ++i)
    {
        host.idle();
        hostWindow.sync();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    host.dispatch (effEditClose);
    host.idle();
}

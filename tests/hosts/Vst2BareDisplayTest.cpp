#include <gtest/gtest.h>

#include "TestOnOwnDisplay.h"
#include "Vst2Host.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

// A host's window on a display where no window manager has ever run, with Xlib's default error
// handler in place, which ends the process at the first X error (a host that installs no handler
// of its own has it; JUCE installs one only in an application of its own, never in a plug-in).
// On such a display the window-manager atoms JUCE looks up only if they exist (WM_PROTOCOLS,
// WM_STATE) are None, and the plug-in's window must not use them in a request.
namespace
{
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
}

TEST (Vst2BareDisplay, TheEditorOpensAndClosesInAHostWindowOnADisplayNoWindowManagerRanOn)
{
    if (! isOnOwnDisplay())
    {
        runCurrentTestOnNewDisplay (120);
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

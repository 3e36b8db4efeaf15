#pragma once

#include <juce_graphics/juce_graphics.h>

/** The user's mouse on the test's X display, driven through the XTest extension: the server
    takes its moves and clicks as a real mouse's, so the window under the pointer, the plug-in's
    own included, gets the events from its own connection. Works on a connection of its own,
    from one thread at a time. */
class XTestMouse
{
public:
    XTestMouse();
    ~XTestMouse();

    /** Whether the display could be opened and has the XTest extension. */
    bool isAvailable() const noexcept { return available; }

    /** Where a window's top-left corner is on the screen. */
    juce::Point<int> getScreenPosition (unsigned long window) const;

    /** The first window inside window (an editor embedded in a host's window), or 0. */
    unsigned long findFirstChild (unsigned long window) const;

    /** Whether the window and every window around it are mapped, so that it can get events. */
    bool isViewable (unsigned long window) const;

    void moveTo (juce::Point<int> screenPosition);
    void press();
    void release();

private:
    void pressOrRelease (bool isPress);

    void* display = nullptr;
    bool available = false;

    JUCE_DECLARE_NON_COPYABLE (XTestMouse)
};

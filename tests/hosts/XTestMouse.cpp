/*
 * Sends pointer motion and button events to the X server through XTest, and queries windows to
 * find where to aim. The other methods need an open display, so ask isAvailable() first. Button
 * events carry no position: a click is moveTo, then press, then release.
 */
#include "XTestMouse.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
    ::Display* asDisplay (void* display) { return static_cast<::Display*> (display); }

    constexpr unsigned int leftButton = 1;
}

XTestMouse::XTestMouse() : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The null test comes first, as the query needs an open display.
    available = display != nullptr && XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor);
}

XTestMouse::~XTestMouse()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

juce::Point<int> XTestMouse::getScreenPosition (unsigned long window) const
{
    auto* const x = asDisplay (display);
    int screenX = 0, screenY = 0;
    ::Window child = 0;
    XTranslateCoordinates (x, window, DefaultRootWindow (x), 0, 0, &screenX, &screenY, &child);
    return { screenX, screenY };
}

unsigned long XTestMouse::findFirstChild (unsigned long window) const
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (asDisplay (display), window, &root, &parent, &children, &numChildren) == 0)
        return 0;

    // Xlib lists children from the bottom of the stacking order up, so this is the lowest; it is
    // copied before XFree releases the list.
    const auto first = numChildren > 0 ? children[0] : 0;

    if (children != nullptr)
        XFree (children);

    return first;
}

bool XTestMouse::isViewable (unsigned long window) const
{
    XWindowAttributes attributes {};
    // A mapped window under an unmapped ancestor is IsUnviewable, which gives false.
    return XGetWindowAttributes (asDisplay (display), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

void XTestMouse::moveTo (juce::Point<int> screenPosition)
{
    // Screen -1: the one the pointer is on.
    XTestFakeMotionEvent (asDisplay (display), -1, screenPosition.x, screenPosition.y, CurrentTime);
    // Xlib buffers requests; unflushed, the motion could wait unsent.
    XFlush (asDisplay (display));
}

void XTestMouse::press()   { pressOrRelease (true); }
void XTestMouse::release() { pressOrRelease (false); }

void XTestMouse::pressOrRelease (bool isPress)
{
    XTestFakeButtonEvent (asDisplay (display), leftButton, isPress ? True : False, CurrentTime);
    XFlush (asDisplay (display));
}

/*
 * Opens its own X connection and, on request, sends a window the client message that asks its
 * program to close it; connected() has to be true before requestClose is called.
 */
#include "WindowManagerStandIn.h"

// Kept apart: Xlib's macros clash with the test framework's names.
#include <X11/Xlib.h>

WindowManagerStandIn::WindowManagerStandIn() : display(XOpenDisplay(nullptr))
{
    if (!display)
        return;
    XInternAtom(display, "WM_PROTOCOLS", False);
    XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSync(display, False);
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    if (display)
        XCloseDisplay(display);
}

void WindowManagerStandIn::requestClose(unsigned long windowId)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, windowId, False, NoEventMask, &event);
    // Waits until the server has processed the event, so it is sent by the time requestClose
    // returns.
    XSync(display, False);
}

#pragma once

struct _XDisplay;

// Stands in for the desktop's window manager. Like a real one it is connected before the
// program's window opens, so the window's close protocol can be set up (a bare X server
// forgets its atoms whenever its last client leaves); it then sends what a window
// manager sends when the user clicks the window's close button.
class WindowManagerStandIn {
public:
    WindowManagerStandIn();
    ~WindowManagerStandIn();
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    bool connected() const { return display != nullptr; }
    void requestClose(unsigned long windowId);

private:
    _XDisplay* display;
};

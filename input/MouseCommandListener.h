#pragma once

#include <OIS/OISMouse.h>

// The program's own receiver of buffered mouse events.
class MouseCommandListener {
public:
    virtual void mouseMoved(const OIS::MouseEvent&) {}
    virtual void mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {}
    virtual void mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) {}
};

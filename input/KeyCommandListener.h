#pragma once

#include <OIS/OISKeyboard.h>

// The program's own receiver of buffered key events. The dispatcher never owns
// a listener, so there is deliberately no virtual destructor here.
class KeyCommandListener {
public:
    virtual void keyPressed(const OIS::KeyEvent&) {}
    virtual void keyReleased(const OIS::KeyEvent&) {}
};

#pragma once

#include <OIS/OISInputManager.h>
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>
#include <cstdint>
#include <set>

#include "input/KeyCommandListener.h"
#include "input/MouseCommandListener.h"

// The one place that meets OIS: owns the input system, a buffered keyboard and a
// buffered mouse, forwards their events to our listeners and answers polled state.
class InputDispatcher : public OIS::KeyListener, public OIS::MouseListener {
public:
    static InputDispatcher* getSingleton();
    // True once the first request has made the instance; tear-down asks this so it
    // never becomes the first request itself.
    static bool exists();
    // Never called by the program: the instance lives until the process ends.
    ~InputDispatcher() override;
    // Destroys the devices and the input system, which lets go of the keyboard and
    // pointer grabs, so a box shown after a failure can be used. The listeners stay;
    // nothing may capture or poll afterwards. Does nothing when there is no instance.
    static void releaseDevices();

    void addKeyListener(KeyCommandListener* listener);
    void removeKeyListener(KeyCommandListener* listener);
    void addMouseListener(MouseCommandListener* listener);
    void removeMouseListener(MouseCommandListener* listener);
    void setExclusiveKeyListener(KeyCommandListener* listener);
    void setExclusiveMouseListener(MouseCommandListener* listener);

    void capture();
    // A key counts as down while the keyboard holds it or the panel's button for it is held.
    bool isKeyDown(OIS::KeyCode key) const;
    void holdKeysOnScreen(const std::set<OIS::KeyCode>& keys) { keysHeldOnScreen = keys; }
    int32_t getMouseDeltaX() const;
    int32_t getMouseDeltaY() const;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;

    // Replaces the devices in use (the old ones are not deleted) and makes this
    // dispatcher their event callback. Tests hand in keyboards whose keys they hold.
    void useDevices(OIS::Keyboard* newKeyboard, OIS::Mouse* newMouse);
    // Makes the dispatcher's own keyboard and mouse for a window, as for the program's window.
    void openDevices(size_t windowHandle);

    // While the pointer is free, the keyboard and the pointer stay the desktop's: not
    // grabbed, the pointer shown and able to leave the window. Otherwise both are the
    // window's, the pointer hidden and held inside it. Own devices are made anew for it.
    void setPointerFree(bool free);
    // True when the desktop has the pointer: it is free and the devices are the dispatcher's own.
    bool desktopHasPointer() const { return pointerFree && inputManager; }
    // Where the system's pointer was at the last capture, in the window's pixels; false
    // when it cannot be told (devices of a test, or the pointer on another screen).
    bool pointerPosition(float& x, float& y) const;
    OIS::Keyboard* getKeyboard() const { return keyboard; }
    OIS::Mouse* getMouse() const { return mouse; }

private:
    InputDispatcher();
    void destroyDevices();
    void queryPointer();

    OIS::InputManager* inputManager;
    OIS::Keyboard* keyboard;
    OIS::Mouse* mouse;
    std::set<KeyCommandListener*> keyListeners;
    KeyCommandListener* exclusiveKeyListener;
    std::set<MouseCommandListener*> mouseListeners;
    MouseCommandListener* exclusiveMouseListener;
    std::set<OIS::KeyCode> keysHeldOnScreen;
    size_t windowHandle = 0;
    bool pointerFree = false;
    void* pointerDisplay = nullptr; // an X connection of its own, asked where the pointer is
    bool pointerKnown = false;
    float pointerX = 0, pointerY = 0;
};

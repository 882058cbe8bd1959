/*
 * Stands between the OIS devices and the program's listeners, with one instance for the process.
 * Each capture() reads the keyboard and then the mouse; being buffered, they call back into the
 * key and mouse handlers here, which pass events on through one shared rule. Polled keys and mouse
 * deltas come from the same devices, so these must exist before anything captures or polls.
 * Whether the pointer is grabbed is settled when the devices are made, so changing it destroys and
 * remakes them.
 */
#include "input/InputDispatcher.h"

#include <Ogre.h>
#include <memory>
#include <string>

// Last: its macros (None, Status...) would clash with the engine's names.
#include <X11/Xlib.h>

namespace {
InputDispatcher* instance = nullptr;
}

InputDispatcher* InputDispatcher::getSingleton()
{
    if (instance)
        return instance;
    // A failure while the devices are made leaves no half-made instance behind, so
    // a later request tries again.
    std::unique_ptr<InputDispatcher> created(new InputDispatcher());
    // Without a window the instance is still kept, but has no devices until openDevices() or
    // useDevices() gives it some; later requests return it as it is.
    Ogre::RenderWindow* window = Ogre::Root::getSingleton().getAutoCreatedWindow();
    if (window) {
        size_t windowHandle = 0;
        window->getCustomAttribute("WINDOW", &windowHandle);
        created->openDevices(windowHandle);
    }
    instance = created.release();
    return instance;
}

void InputDispatcher::openDevices(size_t handle)
{
    // The old input system goes first, with its grabs, and the X connection used for pointer
    // queries closes too.
    destroyDevices();
    windowHandle = handle;
    // OIS takes these choices only as creation parameters, each as text. The other branch leaves
    // them at the library's defaults.
    if (pointerFree) {
        OIS::ParamList parameters;
        parameters.insert({"WINDOW", std::to_string(handle)});
        parameters.insert({"x11_mouse_grab", "false"});
        parameters.insert({"x11_mouse_hide", "false"});
        parameters.insert({"x11_keyboard_grab", "false"});
        inputManager = OIS::InputManager::createInputSystem(parameters);
    } else {
        inputManager = OIS::InputManager::createInputSystem(handle);
    }
    // The true asks for a buffered device, one that reports each event to the callback; without it
    // the handlers below would not be called.
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
    keyboard->setTextTranslation(OIS::Keyboard::Ascii);
    keyboard->setEventCallback(this);
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
    mouse->setEventCallback(this);
}

void InputDispatcher::setPointerFree(bool free)
{
    if (free == pointerFree)
        return;
    pointerFree = free;
    // With no input system of its own there is nothing to remake: the flag is kept and the next
    // openDevices() reads it.
    if (!inputManager)
        return;
    // A new mouse puts the pointer near the window's corner: a freed pointer goes back to
    // where it was. A held one stays where the new mouse put it, which its motion counts from.
    queryPointer();
    // Settled before openDevices(), which clears pointerKnown on its way through destroyDevices().
    const bool putBack = free && pointerKnown;
    const int x = int(pointerX), y = int(pointerY);
    openDevices(windowHandle);
    // The connection used by queryPointer() was closed with the old devices, so a new one is
    // opened here and kept for later queries.
    if (putBack && (pointerDisplay || (pointerDisplay = XOpenDisplay(nullptr)))) {
        Display* display = static_cast<Display*>(pointerDisplay);
        // With None as the source window the move does not depend on where the pointer is now; x
        // and y count from the window's top left corner.
        XWarpPointer(display, None, Window(windowHandle), 0, 0, 0, 0, x, y);
        // Xlib holds requests back in a buffer, and no reply is awaited here, so the move is sent
        // at once.
        XFlush(display);
    }
}

void InputDispatcher::queryPointer()
{
    // Cleared first, so that each early return below leaves the position unknown rather than
    // stale.
    pointerKnown = false;
    if (!inputManager || !windowHandle)
        return;
    if (!pointerDisplay)
        pointerDisplay = XOpenDisplay(nullptr);
    if (!pointerDisplay)
        return;
    Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int buttons;
    // Xlib returns false here when the pointer is not on the same screen as the window.
    if (!XQueryPointer(static_cast<Display*>(pointerDisplay), Window(windowHandle), &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &buttons))
        return;
    pointerKnown = true;
    pointerX = float(windowX);
    pointerY = float(windowY);
}

bool InputDispatcher::pointerPosition(float& x, float& y) const
{
    // The caller's x and y are left untouched in this case.
    if (!pointerKnown)
        return false;
    x = pointerX;
    y = pointerY;
    return true;
}

bool InputDispatcher::exists()
{
    return instance != nullptr;
}

InputDispatcher::InputDispatcher()
    : inputManager(nullptr), keyboard(nullptr), mouse(nullptr), exclusiveKeyListener(nullptr),
      exclusiveMouseListener(nullptr)
{
}

InputDispatcher::~InputDispatcher()
{
    destroyDevices();
    mouseListeners.clear();
    keyListeners.clear();
}

void InputDispatcher::releaseDevices()
{
    if (!instance)
        return;
    instance->destroyDevices();
    // Devices made afterwards start as the program's first ones do.
    instance->pointerFree = false;
}

void InputDispatcher::destroyDevices()
{
    // Devices are handed back to the input system before it goes.
    if (inputManager) {
        if (keyboard)
            inputManager->destroyInputObject(keyboard);
        if (mouse)
            inputManager->destroyInputObject(mouse);
        OIS::InputManager::destroyInputSystem(inputManager);
    }
    inputManager = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    pointerKnown = false;
    if (pointerDisplay)
        XCloseDisplay(static_cast<Display*>(pointerDisplay));
    pointerDisplay = nullptr;
}

void InputDispatcher::addKeyListener(KeyCommandListener* listener)
{
    // The set keeps the bare pointer: adding a listener twice still gives it each event once, and
    // it must be removed before it is destroyed.
    keyListeners.insert(listener);
}

void InputDispatcher::removeKeyListener(KeyCommandListener* listener)
{
    keyListeners.erase(listener);
}

void InputDispatcher::addMouseListener(MouseCommandListener* listener)
{
    mouseListeners.insert(listener);
}

void InputDispatcher::removeMouseListener(MouseCommandListener* listener)
{
    mouseListeners.erase(listener);
}

void InputDispatcher::setExclusiveKeyListener(KeyCommandListener* listener)
{
    // Null ends the exclusive hold, and events go to the whole set again.
    exclusiveKeyListener = listener;
}

void InputDispatcher::setExclusiveMouseListener(MouseCommandListener* listener)
{
    exclusiveMouseListener = listener;
}

void InputDispatcher::capture()
{
    // Where the events of this capture leave the pointer, for a panel that draws over it.
    if (pointerFree)
        queryPointer();
    // Listeners run inside these two calls, so key events are handled before the mouse events of
    // the same capture.
    keyboard->capture();
    mouse->capture();
}

bool InputDispatcher::isKeyDown(OIS::KeyCode key) const
{
    // An exclusive listener hides the keys from polling too, those held on screen included, so
    // typing into it does not also steer whatever polls.
    if (exclusiveKeyListener)
        return false;
    return keyboard->isKeyDown(key) || keysHeldOnScreen.count(key) != 0;
}

int32_t InputDispatcher::getMouseDeltaX() const
{
    if (exclusiveMouseListener)
        return 0;
    return mouse->getMouseState().X.rel;
}

int32_t InputDispatcher::getMouseDeltaY() const
{
    if (exclusiveMouseListener)
        return 0;
    return mouse->getMouseState().Y.rel;
}

namespace {
// One rule for all five events: the exclusive listener alone when there is one,
// otherwise every listener of the set, lowest address first. OIS always gets true.
template <typename Listener, typename Call>
bool dispatch(Listener* exclusive, const std::set<Listener*>& listeners, Call call)
{
    if (exclusive) {
        call(exclusive);
        return true;
    }
    // A listener must not remove itself from this set while it is being called, as that would
    // invalidate the loop's iterator.
    for (Listener* listener : listeners)
        call(listener);
    return true;
}
}

bool InputDispatcher::keyPressed(const OIS::KeyEvent& event)
{
    return dispatch(exclusiveKeyListener, keyListeners, [&](KeyCommandListener* l) { l->keyPressed(event); });
}

bool InputDispatcher::keyReleased(const OIS::KeyEvent& event)
{
    return dispatch(exclusiveKeyListener, keyListeners, [&](KeyCommandListener* l) { l->keyReleased(event); });
}

bool InputDispatcher::mouseMoved(const OIS::MouseEvent& event)
{
    return dispatch(exclusiveMouseListener, mouseListeners, [&](MouseCommandListener* l) { l->mouseMoved(event); });
}

bool InputDispatcher::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    return dispatch(exclusiveMouseListener, mouseListeners,
                    [&](MouseCommandListener* l) { l->mousePressed(event, button); });
}

bool InputDispatcher::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    return dispatch(exclusiveMouseListener, mouseListeners,
                    [&](MouseCommandListener* l) { l->mouseReleased(event, button); });
}

void InputDispatcher::useDevices(OIS::Keyboard* newKeyboard, OIS::Mouse* newMouse)
{
    // Either may be null and is then given no callback, but capture() needs both.
    keyboard = newKeyboard;
    mouse = newMouse;
    if (keyboard)
        keyboard->setEventCallback(this);
    if (mouse)
        mouse->setEventCallback(this);
}

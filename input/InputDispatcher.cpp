#include "input/InputDispatcher.h"

#include <Ogre.h>
#include <memory>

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
    Ogre::RenderWindow* window = Ogre::Root::getSingleton().getAutoCreatedWindow();
    if (window) {
        size_t windowHandle = 0;
        window->getCustomAttribute("WINDOW", &windowHandle);
        created->inputManager = OIS::InputManager::createInputSystem(windowHandle);
        created->keyboard = static_cast<OIS::Keyboard*>(
            created->inputManager->createInputObject(OIS::OISKeyboard, true));
        created->keyboard->setTextTranslation(OIS::Keyboard::Ascii);
        created->keyboard->setEventCallback(created.get());
        created->mouse = static_cast<OIS::Mouse*>(created->inputManager->createInputObject(OIS::OISMouse, true));
        created->mouse->setEventCallback(created.get());
    }
    instance = created.release();
    return instance;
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
    if (instance)
        instance->destroyDevices();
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
}

void InputDispatcher::addKeyListener(KeyCommandListener* listener)
{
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
    exclusiveKeyListener = listener;
}

void InputDispatcher::setExclusiveMouseListener(MouseCommandListener* listener)
{
    exclusiveMouseListener = listener;
}

void InputDispatcher::capture()
{
    keyboard->capture();
    mouse->capture();
}

bool InputDispatcher::isKeyDown(OIS::KeyCode key) const
{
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
    keyboard = newKeyboard;
    mouse = newMouse;
    if (keyboard)
        keyboard->setEventCallback(this);
    if (mouse)
        mouse->setEventCallback(this);
}

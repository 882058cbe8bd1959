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
    // Devices are handed back to the input system before it goes.
    if (inputManager) {
        if (keyboard)
            inputManager->destroyInputObject(keyboard);
        if (mouse)
            inputManager->destroyInputObject(mouse);
        OIS::InputManager::destroyInputSystem(inputManager);
    }
    mouseListeners.clear();
    keyListeners.clear();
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
    return keyboard->isKeyDown(key);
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

bool InputDispatcher::keyPressed(const OIS::KeyEvent& event)
{
    if (exclusiveKeyListener) {
        exclusiveKeyListener->keyPressed(event);
        return true;
    }
    for (KeyCommandListener* listener : keyListeners)
        listener->keyPressed(event);
    return true;
}

bool InputDispatcher::keyReleased(const OIS::KeyEvent& event)
{
    if (exclusiveKeyListener) {
        exclusiveKeyListener->keyReleased(event);
        return true;
    }
    for (KeyCommandListener* listener : keyListeners)
        listener->keyReleased(event);
    return true;
}

bool InputDispatcher::mouseMoved(const OIS::MouseEvent& event)
{
    if (exclusiveMouseListener) {
        exclusiveMouseListener->mouseMoved(event);
        return true;
    }
    for (MouseCommandListener* listener : mouseListeners)
        listener->mouseMoved(event);
    return true;
}

bool InputDispatcher::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if (exclusiveMouseListener) {
        exclusiveMouseListener->mousePressed(event, button);
        return true;
    }
    for (MouseCommandListener* listener : mouseListeners)
        listener->mousePressed(event, button);
    return true;
}

bool InputDispatcher::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if (exclusiveMouseListener) {
        exclusiveMouseListener->mouseReleased(event, button);
        return true;
    }
    for (MouseCommandListener* listener : mouseListeners)
        listener->mouseReleased(event, button);
    return true;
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

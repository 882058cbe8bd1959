#include "TestDemo.h"

#include "input/InputDispatcher.h"

TestDemo::TestDemo(int width, int height, bool extendedCatalogue, std::vector<ImportedBuilding> buildings)
    : DemoApplication(extendedCatalogue, std::move(buildings)), width(width), height(height)
{
}

TestDemo::~TestDemo()
{
    // The dispatcher outlives every application; it must not keep our devices, nor those
    // of our window.
    if (InputDispatcher::exists() && InputDispatcher::getSingleton()->getKeyboard() == &keyboard)
        InputDispatcher::getSingleton()->useDevices(nullptr, nullptr);
    if (realInput)
        InputDispatcher::releaseDevices();
}

bool TestDemo::start(bool realInput)
{
    if (!startUp())
        return false;
    if (!realInput) {
        InputDispatcher::getSingleton()->useDevices(&keyboard, &mouse);
        return true;
    }
    // The window is not the engine's automatic one, so its devices are asked for here, as
    // the dispatcher makes them for the program's window.
    size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    InputDispatcher::getSingleton()->openDevices(handle);
    this->realInput = true;
    return true;
}

bool TestDemo::renderFrame(float dt)
{
    return root->renderOneFrame(dt);
}

bool TestDemo::openWindow()
{
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    root->setRenderSystem(renderSystem);
    renderSystem->setConfigOption("Full Screen", "No");
    renderSystem->setConfigOption("VSync", "No");
    // False stops OGRE from making its own window, so the one created below has the requested
    // size.
    root->initialise(false);
    Ogre::NameValuePairList options;
    options["vsync"] = "false";
    window = root->createRenderWindow("Vantorel Demo", width, height, false, &options);
    return true;
}

/*
 * Runs the demo application in a plain OpenGL window and puts the test's keyboard and mouse into
 * the shared input dispatcher for the object's lifetime.
 */
#include "TestDemo.h"

#include "input/InputDispatcher.h"

TestDemo::TestDemo(int width, int height, bool extendedCatalogue, std::vector<ImportedBuilding> buildings)
    : DemoApplication(extendedCatalogue, std::move(buildings)), width(width), height(height)
{
}

TestDemo::~TestDemo()
{
    // The dispatcher outlives every application; it must not keep our devices.
    if (InputDispatcher::exists() && InputDispatcher::getSingleton()->getKeyboard() == &keyboard)
        InputDispatcher::getSingleton()->useDevices(nullptr, nullptr);
}

bool TestDemo::start()
{
    if (!startUp())
        return false;
    // Only after a successful start-up; a failed one returns before the dispatcher learns of these
    // devices.
    InputDispatcher::getSingleton()->useDevices(&keyboard, &mouse);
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

/*
 * Carries an OGRE program from log and plugins to a running render loop and back down to a freed
 * root. run() drives it: startUp() calls the virtual steps in an order where each uses what
 * earlier ones left in the shared pointers, and the loop starts only if it returns true. The
 * window comes from the root, the camera from the scene manager, and the viewport joins window and
 * camera. The destructor frees what is owned here, also after a start that stopped halfway, since
 * pointers not yet set are null.
 */
#include "app/ApplicationShell.h"

#include <Ogre.h>
#include <iostream>
#include <OgreBitesConfigDialog.h>
#include <OgreOverlaySystem.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/ConsoleLog.h"
#include "app/EngineConfiguration.h"
#include "app/EngineRoot.h"
#include "app/EngineWithoutDialog.h"
#include "app/ErrorBox.h"
#include "app/RenderLoop.h"
#include "app/ResourceLocations.h"
#include "app/ShutdownSignals.h"
#include "input/InputDispatcher.h"
#include "viewer/ViewerFrameListener.h"

namespace {
const char* const pluginsFile = "plugins.cfg";
const char* const configFile = "ogre.cfg";
}

ApplicationShell::ApplicationShell()
    : root(nullptr), camera(nullptr), sceneManager(nullptr), viewerListener(nullptr), window(nullptr),
      overlaySystem(nullptr), logManager(nullptr)
{
}

ApplicationShell::~ApplicationShell()
{
    // Rendering has stopped by now, so the listener need not be unregistered first.
    delete viewerListener;
    viewerListener = nullptr;
    // The overlay elements free their geometry through the render system, so the
    // overlay system goes before the root.
    if (sceneManager && overlaySystem)
        sceneManager->removeRenderQueueListener(overlaySystem);
    delete overlaySystem;
    overlaySystem = nullptr;
    // Takes the scene manager, camera and window with it, so those pointers are never deleted
    // here. The listener chain is a member and outlives this call.
    delete root;
    root = nullptr;
    delete logManager;
    logManager = nullptr;
}

void ApplicationShell::run()
{
    if (!startUp())
        return;
    {
        // The inner block ends the scope before clearScene(), and also when the loop throws: after
        // that no loop is left to act on a stop request, so a signal has to end the process
        // itself.
        RenderLoopSignalScope signalsEndTheLoop;
        runRenderLoop(*root);
    }
    clearScene();
}

bool ApplicationShell::startUp()
{
    startUpParts.mark("program");
    // The root makes its own log manager only when there is none: this one echoes the
    // engine's lines without colour codes into a pipe or a file.
    if (!Ogre::LogManager::getSingletonPtr()) {
        // Stays null when a log manager already exists, so the destructor deletes only one made
        // here.
        logManager = new Ogre::LogManager();
        createConsoleLog(*logManager, "Ogre.log", true, false);
    }
    try {
        root = makeEngineRoot(pluginsFile, configFile, "Ogre.log");
        startUpParts.mark("engine and plugins");
    } catch (const EnginePluginsError& error) {
        showErrorBox(std::string("The engine could not load the plugins of '") + pluginsFile + "':\n" +
                     error.what() + " in " + error.source);
        // Exits without unwinding to the caller, so this object's destructor does not run.
        std::exit(EXIT_FAILURE);
    }
    requireRenderSystem(*root, pluginsFile);
    // Overlays live in their own component since OGRE 1.10: its managers must exist
    // before the overlay and font scripts are parsed.
    overlaySystem = new Ogre::OverlaySystem();
    declareResourceLocations();
    if (!openWindow())
        return false;
    startUpParts.mark("window");
    makeSceneManager();
    makeCamera();
    makeViewport();
    // Applies only to textures created afterwards, hence before the resource groups and the scene.
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(programTextureMipmaps);
    prepareResourceLoading();
    initialiseResourceGroups();
    startUpParts.mark("scripts");
    InputDispatcher::getSingleton();
    buildScene();
    startUpParts.mark("scene");
    registerFrameListeners();
    return true;
}

bool ApplicationShell::openWindow()
{
    checkSavedConfiguration(*root, configFile);
    if (withoutDialog) {
        if (!root->restoreConfig())
            throw std::runtime_error(std::string("--no-dialog needs a saved configuration in ") + configFile +
                                     "; start once without it and accept the dialog");
    } else if (!root->showConfigDialog(OgreBites::getNativeConfigDialog())) {
        // A cancelled dialog is no error: run() returns quietly, without loop or clearScene().
        return false;
    }
    window = root->initialise(true, "Vantorel Demo");
    return true;
}

void ApplicationShell::makeSceneManager()
{
    sceneManager = root->createSceneManager(Ogre::ST_GENERIC, "ExampleSMInstance");
    sceneManager->addRenderQueueListener(overlaySystem);
}

void ApplicationShell::makeCamera()
{
    camera = sceneManager->createCamera("PlayerCam");
    camera->setPosition(Ogre::Vector3(0, 0, 5));
    camera->lookAt(Ogre::Vector3(0, 0, -3));
    camera->setNearClipDistance(0.05f);
}

void ApplicationShell::registerFrameListeners()
{
    viewerListener = new ViewerFrameListener(window, camera);
    addFrameListener(viewerListener);
}

void ApplicationShell::addFrameListener(Ogre::FrameListener* listener)
{
    frameListeners.add(listener);
    // The root gets the same chain on every call and keeps it once, so a second listener only
    // lengthens the chain.
    root->addFrameListener(&frameListeners);
}

void ApplicationShell::clearScene() {}

void ApplicationShell::makeViewport()
{
    Ogre::Viewport* viewport = window->addViewport(camera, 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    // Dividing as Real keeps the fraction: 1280 x 720 gives about 1.78, where whole numbers would
    // give 1.
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));
}

void ApplicationShell::declareResourceLocations()
{
    addResourceLocationsFrom("resources.cfg", std::cerr);
}

void ApplicationShell::prepareResourceLoading() {}

void ApplicationShell::initialiseResourceGroups()
{
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

#pragma once

#include "app/FrameListenerChain.h"
#include "app/StartUpClock.h"

namespace Ogre {
class Root;
class Camera;
class SceneManager;
class RenderWindow;
class OverlaySystem;
class LogManager;
}
class ViewerFrameListener;

// Brings the engine up in a fixed order, runs its render loop and takes it down.
// Knows nothing of what is shown: the derived demo builds the scene.
class ApplicationShell {
public:
    ApplicationShell();
    virtual ~ApplicationShell();
    virtual void run();
    // Start from the saved ogre.cfg instead of asking through the configuration dialog:
    // for measuring runs and scripts, which would otherwise answer the dialog themselves.
    void startWithoutDialog() { withoutDialog = true; }

protected:
    virtual bool startUp();
    virtual bool openWindow();
    virtual void makeSceneManager();
    virtual void makeCamera();
    virtual void registerFrameListeners();
    virtual void buildScene() = 0;
    virtual void clearScene();
    virtual void makeViewport();
    virtual void declareResourceLocations();
    virtual void prepareResourceLoading();
    virtual void initialiseResourceGroups();

    // Registers a frame listener with the engine root; listeners run in the order
    // they were added.
    void addFrameListener(Ogre::FrameListener* listener);

    Ogre::Root* root;
    Ogre::Camera* camera;
    Ogre::SceneManager* sceneManager;
    ViewerFrameListener* viewerListener;
    Ogre::RenderWindow* window;
    // OGRE 1.12 keeps overlays in their own component; the shell owns the one
    // overlay system and hooks it into the scene manager.
    Ogre::OverlaySystem* overlaySystem;
    // Made before the root when there is none yet, so the engine's first lines go
    // through it; destroyed after the root.
    Ogre::LogManager* logManager;
    FrameListenerChain frameListeners;
    bool withoutDialog = false;
    // Where the start went; the derived application adds the parts after the scene.
    StartUpParts startUpParts;
};

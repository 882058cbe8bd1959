/*
 * Runs the demo from scene building through each frame and key press. buildScene registers for
 * keys, builds the grid and shows the overlay. frameStarted then gives the frame either to a
 * benchmark or to held keys, orbit camera and overlay, and uploads the shader parameters at the
 * end of both paths. F5 and a scheduled request share one benchmark member, so one run at a time
 * is held.
 */
#include "demo/DemoApplication.h"

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>

#include "benchmark/BenchmarkRun.h"
#include "input/InputDispatcher.h"
#include "viewer/ViewerFrameListener.h"

void DemoApplication::registerFrameListeners()
{
    ApplicationShell::registerFrameListeners();
    addFrameListener(this);
}

void DemoApplication::buildScene()
{
    InputDispatcher::getSingleton()->addKeyListener(this);
    buildGrid();
    Ogre::Overlay* hud = Ogre::OverlayManager::getSingleton().getByName("HUD");
    // Without the information overlay the demo cannot show what it is doing: say so
    // plainly rather than fail later on a null overlay.
    if (!hud)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Overlay 'HUD' was not found in the resources",
                    "DemoApplication::buildScene");
    hud->show();
    refreshOverlay();
}

bool DemoApplication::frameStarted(const Ogre::FrameEvent& event)
{
    const float dt = event.timeSinceLastFrame;
    // A scheduled run waits while one started with F5 is going: neither the countdown nor the
    // start happens until that run is over.
    if (scheduledBenchmark && !benchmark) {
        scheduledBenchmarkDelay -= dt;
        if (scheduledBenchmarkDelay <= 0) {
            benchmark = new BenchmarkRun(this, camera, *scheduledBenchmark);
            scheduledBenchmark.reset();
            quitAfterBenchmark = true;
        }
    }
    if (benchmark) {
        benchmark->update(dt);
        if (benchmark->isFinished()) {
            delete benchmark;
            benchmark = nullptr;
            if (quitAfterBenchmark)
                ViewerFrameListener::requestStop();
        }
        uploadShaderParameters();
        return true;
    }
    processHeldKeys(dt);
    updateOrbitCamera(dt);
    refreshOverlay();
    uploadShaderParameters();
    return true;
}

void DemoApplication::keyPressed(const OIS::KeyEvent& event)
{
    switch (event.key) {
    case OIS::KC_V:
        changeGridSize(-1);
        break;
    case OIS::KC_B:
        changeGridSize(1);
        break;
    case OIS::KC_N:
        cycleMesh(false);
        break;
    case OIS::KC_M:
        cycleMesh(true);
        break;
    case OIS::KC_COMMA:
        cycleMaterial(false);
        break;
    case OIS::KC_PERIOD:
        cycleMaterial(true);
        break;
    case OIS::KC_F1:
        infoPage = (infoPage + 1) % 3;
        break;
    case OIS::KC_F5:
        if (!benchmark)
            benchmark = new BenchmarkRun(this, camera);
        break;
    default:
        break;
    }

    // Runs after the switch for each key, also one that a case above has handled.
    cameraMode.followKey(event.key);
}

void DemoApplication::updateOrbitCamera(float dt)
{
    // advanceOrbit is called only past this test, so the orbit gets no time while the user steers.
    if (cameraMode.freeCamera != 0)
        return;
    const MeshEntry& entry = meshCatalogue[grid.currentMesh];
    camera->setPosition(cameraMode.advanceOrbit(dt, entry.target, entry.orbitRadius));
    camera->lookAt(entry.target);
}

#pragma once

#include <Ogre.h>
#include <string>
#include <vector>

#include "viewer/ViewerKeys.h"

namespace Ogre {
class Overlay;
}

// The viewer's general controls: flies and turns the camera, keeps the frame-rate
// overlay current, saves screenshots, toggles wireframe and ends the loop. Its frame
// start also drives the input devices once per frame.
class ViewerFrameListener : public Ogre::FrameListener {
public:
    ViewerFrameListener(Ogre::RenderWindow* window, Ogre::Camera* camera);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;
    virtual ~ViewerFrameListener();
    virtual bool processKeyboard(const Ogre::FrameEvent& event);

    bool processMouse(const Ogre::FrameEvent& event);
    void applyCameraMotion();
    void refreshStatsOverlay();

    // Read-only views for tests and the demo.
    bool isStatsVisible() const { return statsVisible; }
    int getScreenshotCount() const { return screenshotCount; }
    int getPolygonModeIndex() const { return polygonModeIndex; }

    // Set from a signal handler (SIGINT, SIGTERM): the next frame start ends the loop
    // the way a closed window does, so tear-down still runs.
    static void requestStop();
    static bool stopRequested();

private:
    // The key rows' actions (viewer/ViewerKeys.cpp) act on the state below.
    friend const KeyBindingsOf<ViewerFrameListener>& viewerKeyBindings();
    // The toggles share one lock-out, so one of them acts per frame at most: whether it is
    // over, and if so the next one of that many seconds begins.
    bool claimToggle(float lockOutSeconds);
    void toggleStatsOverlay();
    void writeScreenshot();
    void switchPolygonMode();

    int32_t polygonModeIndex;
    float travelSpeed;
    float turnSpeed;
    Ogre::Overlay* statsOverlay;
    Ogre::Camera* camera;
    Ogre::Vector3 pendingMove;
    Ogre::RenderWindow* window;
    bool statsVisible;
    int32_t screenshotCount;
    float toggleDelay;
    bool quitPressed;
    Ogre::Radian pendingYaw;
    Ogre::Radian pendingPitch;
    KeyCommandsOf<ViewerFrameListener> heldCommands; // in polling order
};

/*
 * Turns window events, keys and mouse movement into one camera move per frame, and handles the
 * overlay, screenshots and wireframe. At frame start the input is captured, key actions and the
 * mouse fill the pending values, and applyCameraMotion spends them; at frame end the statistics go
 * into the overlay. A closed window, a stop request or the quit key makes the frame start return
 * false, which ends OGRE's render loop.
 */
#include "viewer/ViewerFrameListener.h"

#include <OgreOverlay.h>
#include <OgreWindowEventUtilities.h>
#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "input/InputDispatcher.h"
#include "viewer/ViewerKeys.h"

namespace {
// One flag shared by all listeners, atomic because a signal handler may set it in the middle of a
// frame. Nothing clears it again.
std::atomic<bool> stopFlag(false);

const Ogre::String averageFpsLabel = "Average FPS: ";
const Ogre::String currentFpsLabel = "Current FPS: ";
const Ogre::String bestFpsLabel = "Best FPS: ";
const Ogre::String worstFpsLabel = "Worst FPS: ";
const Ogre::String triangleCountLabel = "Triangle Count: ";
}

void ViewerFrameListener::requestStop()
{
    stopFlag.store(true);
}

bool ViewerFrameListener::stopRequested()
{
    return stopFlag.load();
}

ViewerFrameListener::ViewerFrameListener(Ogre::RenderWindow* window, Ogre::Camera* camera)
    : polygonModeIndex(0), travelSpeed(0.2f), turnSpeed(30.0f), statsOverlay(nullptr), camera(camera),
      pendingMove(Ogre::Vector3::ZERO), window(window), statsVisible(true), screenshotCount(0), toggleDelay(0),
      quitPressed(false), pendingYaw(0), pendingPitch(0),
      heldCommands(commandsOf(viewerKeyBindings(), KeyContext::viewer, KeyTrigger::held))
{
    // Since OGRE 1.10 the render loop no longer reads window events: without this the
    // window's close button would never mark the window closed.
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
    statsOverlay = Ogre::OverlayManager::getSingleton().getByName("Core/DebugOverlay");
    if (statsOverlay)
        statsOverlay->show();
}

ViewerFrameListener::~ViewerFrameListener()
{
    // The window must still exist here, so the listener has to be destroyed before it.
    OgreBites::WindowEventUtilities::_removeRenderWindow(window);
}

bool ViewerFrameListener::frameStarted(const Ogre::FrameEvent& event)
{
    OgreBites::WindowEventUtilities::messagePump();
    if (window->isClosed() || stopRequested())
        return false;
    InputDispatcher::getSingleton()->capture();
    // Counts down until it drops below zero: 0.5 with frames of 0.2 s gives 0.3, 0.1, -0.1, so the
    // third frame may toggle again.
    if (toggleDelay >= 0)
        toggleDelay -= event.timeSinceLastFrame;
    // Held keys write only their own axis, so without this reset a released key would keep the
    // camera moving.
    pendingYaw = 0;
    pendingPitch = 0;
    pendingMove = Ogre::Vector3::ZERO;
    if (!processKeyboard(event))
        return false;
    if (!processMouse(event))
        return false;
    applyCameraMotion();
    return true;
}

bool ViewerFrameListener::processKeyboard(const Ogre::FrameEvent& event)
{
    InputDispatcher* input = InputDispatcher::getSingleton();
    const auto isKeyDown = [input](OIS::KeyCode key) { return input->isKeyDown(key); };
    quitPressed = false;
    for (const auto& command : heldCommands) {
        if (!anyKeyDown(command.keys, isKeyDown))
            continue;
        // Fly actions only fill pendingMove, while turn actions yaw the camera at once. Quitting
        // skips the later commands, the mouse and the move.
        command.row->action(*this, event.timeSinceLastFrame);
        if (quitPressed)
            return false;
    }
    return true;
}

bool ViewerFrameListener::claimToggle(float lockOutSeconds)
{
    // A refused toggle leaves the running delay alone, so a key held down repeats once per
    // lock-out.
    if (toggleDelay > 0)
        return false;
    toggleDelay = lockOutSeconds;
    return true;
}

bool ViewerFrameListener::processMouse(const Ogre::FrameEvent&)
{
    InputDispatcher* input = InputDispatcher::getSingleton();
    // Mouse counts become degrees without scaling by frame time: a delta of 100 gives -4 degrees,
    // a turn to the right.
    pendingYaw = Ogre::Radian(float(input->getMouseDeltaX()) * -0.04f * Ogre::Math::fDeg2Rad);
    pendingPitch = Ogre::Radian(float(input->getMouseDeltaY()) * -0.04f * Ogre::Math::fDeg2Rad);
    return true;
}

void ViewerFrameListener::applyCameraMotion()
{
    // Turned first, so the move follows the new view direction: moveRelative works in the camera's
    // own axes.
    camera->yaw(pendingYaw);
    camera->pitch(pendingPitch);
    camera->moveRelative(pendingMove);
}

bool ViewerFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    refreshStatsOverlay();
    return true;
}

void ViewerFrameListener::refreshStatsOverlay()
{
    try {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        Ogre::OverlayElement* averageFps = overlays.getOverlayElement("Core/AverageFps");
        Ogre::OverlayElement* currentFps = overlays.getOverlayElement("Core/CurrFps");
        Ogre::OverlayElement* bestFps = overlays.getOverlayElement("Core/BestFps");
        Ogre::OverlayElement* worstFps = overlays.getOverlayElement("Core/WorstFps");
        const Ogre::RenderTarget::FrameStats& stats = window->getStatistics();
        averageFps->setCaption(averageFpsLabel + Ogre::StringConverter::toString(stats.avgFPS));
        currentFps->setCaption(currentFpsLabel + Ogre::StringConverter::toString(stats.lastFPS));
        bestFps->setCaption(bestFpsLabel + Ogre::StringConverter::toString(stats.bestFPS) + " " +
                            Ogre::StringConverter::toString(stats.bestFrameTime) + " ms");
        worstFps->setCaption(worstFpsLabel + Ogre::StringConverter::toString(stats.worstFPS) + " " +
                             Ogre::StringConverter::toString(stats.worstFrameTime) + " ms");
        Ogre::OverlayElement* triangleCount = overlays.getOverlayElement("Core/NumTris");
        triangleCount->setCaption(triangleCountLabel + Ogre::StringConverter::toString(stats.triangleCount));
    } catch (...) {
        // The statistics are a convenience: never let them stop a frame.
    }
}

void ViewerFrameListener::toggleStatsOverlay()
{
    statsVisible = !statsVisible;
    if (!statsOverlay)
        return;
    if (statsVisible)
        statsOverlay->show();
    else
        statsOverlay->hide();
}

void ViewerFrameListener::writeScreenshot()
{
    // Counted before writing, so the first file is screenshot_1.png and a failed one still uses up
    // its number.
    ++screenshotCount;
    // A growing string: the name fits whatever the count.
    const std::string name = "screenshot_" + std::to_string(screenshotCount) + ".png";
    // The engine's own writer keeps quiet about a full disk, so the picture is encoded
    // by the engine and its file written and checked here.
    Ogre::Image image(window->suggestPixelFormat(), window->getWidth(), window->getHeight());
    const Ogre::PixelBox pixels = image.getPixelBox();
    // The box points into the image's own memory, so this fills the image; it also gives the
    // source area, the whole window.
    window->copyContentsToMemory(pixels, pixels);
    const std::string png = image.encode("png")->getAsString();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Kept now, as fclose may overwrite errno.
    int error = errno;
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here. An
    // earlier write error keeps its own cause.
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        std::fprintf(stderr, "VantorelDemo: could not write %s: %s\n", name.c_str(), std::strerror(error));
}

void ViewerFrameListener::switchPolygonMode()
{
    // 0 becomes 1 (wireframe), then 1 becomes 0 (solid).
    polygonModeIndex = (polygonModeIndex + 1) % 2;
    camera->setPolygonMode(polygonModeIndex == 1 ? Ogre::PM_WIREFRAME : Ogre::PM_SOLID);
}

/*
 * Drives the engine one frame at a time, passing each frame the seconds since the previous one
 * began.
 */
#include "app/RenderLoop.h"

#include <Ogre.h>

#include <chrono>

void runRenderLoop(Ogre::Root& root)
{
    using Clock = std::chrono::steady_clock;
    root.getRenderSystem()->_initRenderTargets();
    root.clearEventTimes();
    // An end queued by an earlier run would otherwise stop the loop before its first frame.
    root.queueEndRendering(false);
    Clock::time_point lastFrameStart = Clock::now();
    while (!root.endRenderingQueued()) {
        const Clock::time_point frameStart = Clock::now();
        const std::chrono::duration<double> sinceLastFrame = frameStart - lastFrameStart;
        lastFrameStart = frameStart;
        if (!root.renderOneFrame(Ogre::Real(sinceLastFrame.count())))
            break;
    }
}

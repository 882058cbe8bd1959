/*
 * Binds keys to actions on a ViewerFrameListener and answers which keys move its camera. The table
 * is built once, on the first call, and its order decides which command wins when several keys are
 * down. Fly actions set one axis of the pending move, turns yaw the camera directly, Escape raises
 * the quit flag, and the toggles act only when claimToggle lets them.
 */
#include "viewer/ViewerKeys.h"

#include "viewer/ViewerFrameListener.h"

const KeyBindingsOf<ViewerFrameListener>& viewerKeyBindings()
{
    using namespace viewerCommand;
    using Viewer = ViewerFrameListener;
    const KeyTrigger held = KeyTrigger::held;
    const KeyContext viewer = KeyContext::viewer;
    // Motion sets one axis of the frame's move, so the later of two opposite keys wins.
    static const auto flyAlong = [](Viewer& v, int axis, float sign, float seconds) {
        // At a speed of 0.2 and a frame of 0.02 s this is 0.004 units. The camera looks along its
        // negative z axis, hence -1 on axis 2 for forwards.
        v.pendingMove[axis] = sign * v.travelSpeed * seconds;
    };
    // Two keys, one action.
    void (*const flyForwardsAction)(Viewer&, float) = [](Viewer& v, float s) { flyAlong(v, 2, -1, s); };
    void (*const flyBackwardsAction)(Viewer&, float) = [](Viewer& v, float s) { flyAlong(v, 2, 1, s); };
    // Held together, the two turn keys cancel out, as each adds its own yaw.
    static const KeyBindingsOf<Viewer> rows = {
        {{OIS::KC_A, held, viewer, flyLeft, "fly left"}, [](Viewer& v, float s) { flyAlong(v, 0, -1, s); }},
        {{OIS::KC_D, held, viewer, flyRight, "fly right"}, [](Viewer& v, float s) { flyAlong(v, 0, 1, s); }},
        {{OIS::KC_UP, held, viewer, flyForwards, "fly forwards"}, flyForwardsAction},
        {{OIS::KC_W, held, viewer, flyForwards, "fly forwards"}, flyForwardsAction},
        {{OIS::KC_DOWN, held, viewer, flyBackwards, "fly backwards"}, flyBackwardsAction},
        {{OIS::KC_S, held, viewer, flyBackwards, "fly backwards"}, flyBackwardsAction},
        {{OIS::KC_PGUP, held, viewer, flyUp, "fly up"}, [](Viewer& v, float s) { flyAlong(v, 1, 1, s); }},
        {{OIS::KC_PGDOWN, held, viewer, flyDown, "fly down"}, [](Viewer& v, float s) { flyAlong(v, 1, -1, s); }},
        {{OIS::KC_RIGHT, held, viewer, turnRight, "turn right"},
         [](Viewer& v, float s) { v.camera->yaw(Ogre::Degree(-v.turnSpeed * s)); }},
        {{OIS::KC_LEFT, held, viewer, turnLeft, "turn left"},
         [](Viewer& v, float s) { v.camera->yaw(Ogre::Degree(v.turnSpeed * s)); }},
        {{OIS::KC_ESCAPE, held, viewer, quit, "quit"}, [](Viewer& v, float) { v.quitPressed = true; }},
        {{OIS::KC_F, held, viewer, frameRateOverlay, "show or hide the frame-rate overlay", 2,
          "F: show/hide framerate"},
         [](Viewer& v, float) {
             // With F and R pressed together, F claims the lock-out first, and R is refused for as
             // long as F stays down.
             if (v.claimToggle(1))
                 v.toggleStatsOverlay();
         }},
        {{OIS::KC_SYSRQ, held, viewer, screenshot, "save screenshot_N.png in the working directory", 8,
          "Print Screen: save screenshot"},
         [](Viewer& v, float) {
             if (v.claimToggle(0.5f))
                 v.writeScreenshot();
         }},
        {{OIS::KC_R, held, viewer, wireframe, "switch between solid and wireframe", 7, "R: wireframe"},
         [](Viewer& v, float) {
             if (v.claimToggle(0.5f))
                 v.switchPolygonMode();
         }},
    };
    return rows;
}

bool viewerMovesCameraWith(OIS::KeyCode key)
{
    using namespace viewerCommand;
    // A new motion command must be listed here as well, or its key gives false. KC_W matches
    // flyForwards and gives true; KC_F has only the overlay's row and gives false.
    for (const char* motion : {flyLeft, flyRight, flyForwards, flyBackwards, flyUp, flyDown, turnRight, turnLeft}) {
        for (const KeyBinding& row : viewerKeyBindings()) {
            if (row.key == key && row.command == motion)
                return true;
        }
    }
    return false;
}

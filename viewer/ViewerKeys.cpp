#include "viewer/ViewerKeys.h"

const KeyBindings& viewerKeyBindings()
{
    using namespace viewerCommand;
    const KeyTrigger held = KeyTrigger::held;
    const KeyContext viewer = KeyContext::viewer;
    static const KeyBindings rows = {
        {OIS::KC_A, held, viewer, flyLeft, "fly left"},
        {OIS::KC_D, held, viewer, flyRight, "fly right"},
        {OIS::KC_UP, held, viewer, flyForwards, "fly forwards"},
        {OIS::KC_W, held, viewer, flyForwards, "fly forwards"},
        {OIS::KC_DOWN, held, viewer, flyBackwards, "fly backwards"},
        {OIS::KC_S, held, viewer, flyBackwards, "fly backwards"},
        {OIS::KC_PGUP, held, viewer, flyUp, "fly up"},
        {OIS::KC_PGDOWN, held, viewer, flyDown, "fly down"},
        {OIS::KC_RIGHT, held, viewer, turnRight, "turn right"},
        {OIS::KC_LEFT, held, viewer, turnLeft, "turn left"},
        {OIS::KC_ESCAPE, held, viewer, quit, "quit"},
        {OIS::KC_F, held, viewer, frameRateOverlay, "show or hide the frame-rate overlay", 2,
         "F: show/hide framerate"},
        {OIS::KC_SYSRQ, held, viewer, screenshot, "save screenshot_N.png in the working directory", 8,
         "Print Screen: save screenshot"},
        {OIS::KC_R, held, viewer, wireframe, "switch between solid and wireframe", 7, "R: wireframe"},
    };
    return rows;
}

bool viewerMovesCameraWith(OIS::KeyCode key)
{
    using namespace viewerCommand;
    for (const char* motion : {flyLeft, flyRight, flyForwards, flyBackwards, flyUp, flyDown, turnRight, turnLeft}) {
        for (const KeyBinding& row : viewerKeyBindings()) {
            if (row.key == key && row.command == motion)
                return true;
        }
    }
    return false;
}

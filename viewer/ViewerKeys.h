#pragma once

#include "input/KeyBindings.h"

class ViewerFrameListener;

// The viewer's commands, as its rows of the key table name them.
namespace viewerCommand {
constexpr const char* flyLeft = "fly left";
constexpr const char* flyRight = "fly right";
constexpr const char* flyForwards = "fly forwards";
constexpr const char* flyBackwards = "fly backwards";
constexpr const char* flyUp = "fly up";
constexpr const char* flyDown = "fly down";
constexpr const char* turnRight = "turn right";
constexpr const char* turnLeft = "turn left";
constexpr const char* quit = "quit";
constexpr const char* frameRateOverlay = "frame-rate overlay";
constexpr const char* screenshot = "screenshot";
constexpr const char* wireframe = "wireframe";
}

// The viewer's rows and their actions, in the order they are polled every frame: a later
// command overwrites the motion an earlier one set, and Escape ends the frame before the
// toggles.
const KeyBindingsOf<ViewerFrameListener>& viewerKeyBindings();

// Whether the viewer flies or turns the camera with this key.
bool viewerMovesCameraWith(OIS::KeyCode key);

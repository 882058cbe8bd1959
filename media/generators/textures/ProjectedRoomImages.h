#pragma once

#include "Image.h"

// The camera of the pre-projected room pictures stands on the room's axis this many room
// depths in front of the window, so the window fills the picture and the back wall fills
// cameraDistance / (cameraDistance + 1) of it. The shader (RoomForms.frag) maps the room
// points it sees with the same value.
constexpr float kPictureCameraDistance = 1.0f;

// Room kind's picture: a one-point-perspective render of the room seen head-on through
// its window, width x height pixels, v = 0 the top row.
Image projectedRoomImage(int kind, int width, int height);

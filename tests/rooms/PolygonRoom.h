#pragma once

#include <string>

#include "rooms/RoomSurfaces.h"

// The box x 0..1, y 0..1, z -1..0 (Box.mesh) with one window in its front (+z) face, where
// the facade map's window is at one room per unit, and the room as real polygons behind
// it, filling the box. The room's own window wall (the surfaces lying on the glass after
// placement) is left out: the facade with its opening stands there. Returns the mesh's
// name; materials with "Facade" in their name are the facade's, as the label render wants.
std::string makePolygonRoomMesh(const RoomModel& room, bool mirrorX, bool mirrorZ);

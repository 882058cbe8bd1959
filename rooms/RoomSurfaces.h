#pragma once

#include <string>

#include "rooms/RoomModel.h"

namespace Ogre {
class ManualObject;
}

// Where a room's polygons are drawn: its box stretched, axis by axis, onto `into`, and
// turned over in x or z about the box's middle.
struct RoomPlacement {
    RoomBox into;
    bool mirrorX = false;
    bool mirrorZ = false;
};

// The light a room is baked with: the file's own lights, else ambient plus one light
// near the ceiling's centre. Said in the bake's output line.
std::string roomLightingText(const RoomModel& room);

// Adds every surface of the room to object as a section of its own, lit per vertex (the
// light is worked out in the room's own units, so any placement shows the same light),
// with an unlit material made under materialPrefix that multiplies the vertex colour by
// the surface's texture. Both sides of every surface are drawn.
void addRoomSurfaces(Ogre::ManualObject& object, const RoomModel& room, const RoomPlacement& placement,
                     const std::string& materialPrefix);

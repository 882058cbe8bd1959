#pragma once

#include "Colour.h"

// Whole rooms with their light baked in, for the room forms that sample a picture of a
// room instead of casting planes: the cube-map rooms and the pre-projected room images.
//
// A room is a box with corners (-1, -1, -1) and (1, 1, 1): y up, the window in the z = 1
// side. Stretched to the rooms of the default wall frequencies it is kWallAspect storeys
// wide and deep and one storey high. Each kind has its own wall, floor and ceiling,
// a lamp of its own tint, soft shadow in its corners and furniture against its walls.
constexpr int kRoomInteriorKinds = 4;

// The colour of the point (x, y, z) on the room's inner surface (one coordinate is +-1).
Colour roomInteriorPoint(int kind, float x, float y, float z);

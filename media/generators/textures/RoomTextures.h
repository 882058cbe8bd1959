#pragma once

#include "Colour.h"
#include "common/RoomGrid.h"

// Room surfaces, painted as a person would see them from inside a room.
// Walls: u across the wall, v from the ceiling (0) down to the floor (1); a wall is
// about kWallAspect times as wide as it is high at the default room frequencies.
// Floors and ceilings: u along x, v along z; they are about square.
constexpr float kWallAspect = float(defaultStoreysPerUnit) / float(defaultRoomsPerUnit);

Colour stripedWallpaperWithPicture(float u, float v);
Colour blueWallpaperWithSideboard(float u, float v);
Colour paintedWallWithDoor(float u, float v);
Colour greenWallWithBookcase(float u, float v);
Colour tiledBathroomWall(float u, float v);

Colour oakPlanks(float u, float v);
Colour carpetWithRug(float u, float v);
Colour checkerTiles(float u, float v);
Colour basketParquet(float u, float v);
Colour terracottaDiamonds(float u, float v);

Colour plasterWithRoundLamp(float u, float v);
Colour officeTilesWithLightPanel(float u, float v);
Colour beamsWithPendant(float u, float v);
Colour corniceWithSpots(float u, float v);
Colour woodSlatsWithSpots(float u, float v);

// Formwork concrete, plausible on every kind of surface at once.
Colour formworkConcrete(float u, float v);

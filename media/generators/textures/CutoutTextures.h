#pragma once

#include "Colour.h"

// Cut-outs standing in a room, seen from the window: u across the room cell, v = 1 - height
// above the floor (one storey = 1). Colours are premultiplied by alpha, so filtering and the
// shader's "over" blend leave no dark fringe.
Colour standingPerson(float u, float v);
Colour pottedPlant(float u, float v);
Colour sofaAndFloorLamp(float u, float v);
Colour deskWithMonitor(float u, float v);

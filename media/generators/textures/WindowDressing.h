#pragma once

#include "Colour.h"

// What hangs at the glass of the layered rooms, premultiplied by alpha like the cut-outs.
// u across the cloth (the curtain's inner edge at u = 1), v from its top (0) to its
// bottom edge (1); the shader gathers or lowers them per room.
Colour curtainPanel(float u, float v);
Colour slattedBlind(float u, float v);

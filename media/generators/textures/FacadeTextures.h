#pragma once

#include "Colour.h"

// One room cell of a facade: u = s across the cell, v = 1 - t (t from floor to ceiling).
// The window is s in [0.15, 0.85], t in [0.25, 0.85]; alpha is 0 there and 1 on the wall.
Colour brickFacade(float u, float v);
Colour officeFacade(float u, float v);

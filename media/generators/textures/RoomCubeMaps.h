#pragma once

#include <string>

#include "Image.h"

// One face of the room cube map: the kRoomInteriorKinds rooms packed 2 x 2 on every face,
// each quarter roomSize pixels square. A room's direction d (largest component +-1) is
// found at d * 0.5 + q on the other two axes, where room k = b0 + 2 b1 has
// q = (b0, b1, b0 xor b1) - 0.5: any two of the three bits tell the room apart, so every
// face holds each room once. suffix is one of kCubeFaceSuffixes.
Image roomCubeFace(const std::string& suffix, int roomSize);

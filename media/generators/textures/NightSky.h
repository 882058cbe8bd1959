#pragma once

#include <string>

#include "Image.h"

// The six faces of the night sky the night facades reflect: stars, a moon, the glow of a
// city along the horizon and a skyline with lit windows. suffix is one of kCubeFaceSuffixes.
Image nightSkyCubeFace(const std::string& suffix, int size);

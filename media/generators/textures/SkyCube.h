#pragma once

#include <string>

#include "Image.h"

// The six faces of the reflection cube: sky, sun, clouds, a distant skyline and ground.
// suffix is one of OGRE's cube face names: _rt _lf _up _dn _fr _bk (+x -x +y -y +z -z).
Image skyCubeFace(const std::string& suffix, int size);

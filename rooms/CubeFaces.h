#pragma once

#include <cmath>
#include <string>

struct Direction {
    float x, y, z;
};

inline Direction normalised(Direction d)
{
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / length, d.y / length, d.z / length};
}

// OGRE's cube face names, in GL's face order: +x -x +y -y +z -z.
constexpr const char* kCubeFaceSuffixes[] = {"_rt", "_lf", "_up", "_dn", "_fr", "_bk"};
// The same faces as most published cube-map sets name them.
constexpr const char* kCubeFaceNames[] = {"posx", "negx", "posy", "negy", "posz", "negz"};

// Cube face lookup as GL defines it, turned round: face and (sc, tc) in [-1, 1] to a
// direction whose largest component is +-1 (the point on the cube's face). suffix is one
// of kCubeFaceSuffixes; face is its index, 0 to 5.
Direction cubeFaceDirection(const std::string& suffix, float sc, float tc);
Direction cubeFaceDirection(int face, float sc, float tc);

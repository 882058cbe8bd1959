#pragma once

#include <OgreVector.h>
#include <cmath>

#include "common/RoomGrid.h"

// The round tower, drawn both ways: a prism whose every side is one room wide at the rooms'
// default frequencies, so each window is a whole room, evenly round. Its bottom corners go
// round from +z towards +x, so a side's right, seen from outside, is from corner i to i + 1.
namespace roundTower {

const int sides = 16;
const double roomsPerUnit = defaultRoomsPerUnit; // along the facade and in depth, as the box's grid
const double storeysPerUnit = defaultStoreysPerUnit;
const double sideWidth = 1 / roomsPerUnit;
const double height = 2;
// Where the benchmark's straight camera path looks, as it looks at the box.
const Ogre::Vector3 centre(1, 0, -1);

inline double radius()
{
    return sideWidth / (2 * std::sin(M_PI / sides));
}

inline Ogre::Vector3 corner(int i)
{
    const double angle = 2 * M_PI * (i % sides) / sides;
    return centre + Ogre::Vector3(float(radius() * std::sin(angle)), 0, float(radius() * std::cos(angle)));
}

// Along side i, left to right seen from outside.
inline Ogre::Vector3 sideTangent(int i)
{
    return (corner(i + 1) - corner(i)).normalisedCopy();
}

inline Ogre::Vector3 sideNormal(int i)
{
    return sideTangent(i).crossProduct(Ogre::Vector3::UNIT_Y);
}

} // namespace roundTower

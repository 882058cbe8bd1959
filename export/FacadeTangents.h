#pragma once

#include <OgreVector.h>
#include <vector>

#include "model/BuildingModel.h"

// Tangents as glTF defines them: xyz along +u of the facade coordinates (set 1), unit
// length, in the facade's plane (facadeFrames: square to the normal unless the normal leans
// off a flat facade); w is +1 where cross(n, tangent) runs along +v, n the normal made square
// to the tangent, and -1 where the coordinates are mirrored. A vertex whose triangles give no
// direction gets one square to its normal, so every tangent is valid.
std::vector<Ogre::Vector4> facadeTangents(const BuildingGeometry& geometry);

// The facade's scale at each vertex, as TEXCOORD_2 holds it: units of u per metre along the
// tangent, and units of v per metre along cross(normal, tangent) * w. 0 where the
// coordinates give no direction.
std::vector<Ogre::Vector2> facadeScales(const BuildingGeometry& geometry, float metresPerUnit);

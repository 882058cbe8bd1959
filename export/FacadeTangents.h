#pragma once

#include <OgreVector.h>
#include <vector>

#include "model/BuildingModel.h"

// Tangents as glTF defines them: xyz along +u of the facade coordinates (set 1), unit
// length and square to the normal; w is +1 where cross(normal, tangent) runs along +v and
// -1 where the coordinates are mirrored. A vertex whose triangles give no direction gets
// one square to its normal, so every tangent is valid.
std::vector<Ogre::Vector4> facadeTangents(const BuildingGeometry& geometry);

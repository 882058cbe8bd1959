#pragma once

#include <OgreVector.h>
#include <string>
#include <vector>

#include "model/BuildingModel.h"

// The building as binary glTF 2.0, positions in metres (its units times metresPerUnit):
// POSITION, NORMAL, TANGENT (w: handedness), TEXCOORD_0 (its own texture coordinates),
// TEXCOORD_1 (the facade coordinates), each v stored as 1 - v, glTF's way, and TEXCOORD_2
// (the facade's units of u and v per metre, as they are); one triangle list. Written by
// TinyGLTF. scaleAsColour also writes the scale as COLOR_0 (scale.x, scale.y, 0, 1), floats,
// for engines that keep only two coordinate sets (Godot 3).
std::string buildingGlb(const BuildingGeometry& geometry, const std::vector<Ogre::Vector4>& tangents,
                        const std::vector<Ogre::Vector2>& facadeScales, float metresPerUnit, bool scaleAsColour = false);

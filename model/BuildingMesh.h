#pragma once

#include <OgreMesh.h>
#include <string>

#include "model/BuildingModel.h"

// The building as an engine mesh, once the engine runs: positions, normals, texture
// coordinate sets 0 and 1, and tangents along set 1 built by the engine.
Ogre::MeshPtr createBuildingMesh(const std::string& meshName, const ImportedBuilding& building);

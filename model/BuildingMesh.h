#pragma once

#include <OgreMesh.h>
#include <string>

#include "model/BuildingModel.h"

// The building as an engine mesh, once the engine runs: positions, normals, texture
// coordinate sets 0 and 1, and the facade frame along set 1 (facadeFrames).
Ogre::MeshPtr createBuildingMesh(const std::string& meshName, const ImportedBuilding& building);

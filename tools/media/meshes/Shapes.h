#pragma once

#include <vector>

#include "meshes/MeshParts.h"

// The catalogue meshes, each as its list of submeshes.
std::vector<MeshPart> makeUnitBox();
std::vector<MeshPart> makeCylinder();
std::vector<MeshPart> makeSphere();
std::vector<MeshPart> makeManyBuildings();
std::vector<MeshPart> makePolygonedBuilding();
std::vector<MeshPart> makeBoxHigh();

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

// The extended catalogue's buildings, with facade coordinates and tangents, and the
// polygon round tower they are checked against.
std::vector<MeshPart> makeRoundTower();
std::vector<MeshPart> makeTurnedBlock();
std::vector<MeshPart> makeArcBuilding();
std::vector<MeshPart> makePolygonRoundTower();

#pragma once

#include <string>
#include <vector>

#include "phases/RatioTable.h"
#include "common/Catalogues.h"

// The opt-in materials (--extended): today's other forms of room shading, appended to the
// material catalogue after the 29 and measured beside them. Each keeps, on one box, at
// least frameRateGoal of the fully textured rooms' frame rate.
struct ExtendedMaterialEntry {
    std::string materialName;
    std::string description;
    float frameRateGoal;
};

const std::vector<ExtendedMaterialEntry>& extendedMaterialCatalogueRows();

// The rows' frame-rate goals, as the ratio table takes them.
std::vector<MaterialFrameRateGoal> extendedMaterialGoals();

// The forms whose rooms follow the facade (each named as its object-space form with
// followingFacadeSuffix after it: the catalogue's fully textured rooms, plain and with texture
// randomisation, and the forms above), appended after the extended rows. They are measured
// against their object-space form on the round tower.
const std::vector<MaterialEntry>& followingFacadeMaterialRows();

// With a room set of the user's own (--rooms), the extended forms show it; these rows, after
// the facade-following ones, keep the program's own rooms for comparison (each named as its
// form with generatedRoomsSuffix after it).
std::vector<MaterialEntry> generatedRoomsMaterialRows();

// The opt-in meshes (--extended), after the catalogue's six: buildings whose facades do not
// lie along the object's axes, each with facade coordinates and tangents, and the round
// tower of real polygons they are checked against. Whoever builds the catalogue appends them.
const std::vector<MeshEntry>& extendedMeshCatalogueRows();

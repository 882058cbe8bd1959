#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/Catalogues.h"
#include "model/BuildingModel.h"
#include "model/ImportInChild.h"

// The user's own buildings (--mesh FILE): each file read becomes one row at the end of the
// mesh catalogue. Each is read in a child process held to the limits; a file that cannot
// be read is named on the error stream with its cause and left out; the others go on.
std::vector<ImportedBuilding> importUserBuildings(const std::vector<std::string>& paths, std::ostream& errors,
                                                  const ImportLimits& limits);
// The same with the limits of the environment (VANTOREL_IMPORT_SECONDS, VANTOREL_IMPORT_MB).
std::vector<ImportedBuilding> importUserBuildings(const std::vector<std::string>& paths, std::ostream& errors);

// Its catalogue row: listed under its file name, orbited round its bounds.
MeshEntry userBuildingRow(const ImportedBuilding& building, size_t number);
std::vector<MeshEntry> userBuildingRows(const std::vector<ImportedBuilding>& buildings);

// What the benchmark measures on each of them: VT_DiffuseCube, which the others are
// divided by, the fully textured rooms and, with the extended catalogue, each of its forms.
std::vector<std::string> userBuildingMaterials(bool extendedCatalogue);

// Makes the rows' meshes; the engine must run.
void createUserBuildingMeshes(const std::vector<ImportedBuilding>& buildings);

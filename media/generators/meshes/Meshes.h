#pragma once

#include <string>

// Writes every mesh of the catalogue (and the building meshes' own geometry) into directory.
void generateMeshes(const std::string& directory);

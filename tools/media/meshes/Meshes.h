#pragma once

#include <string>

// Writes the six catalogue meshes (and the building meshes' own geometry) into directory.
void generateMeshes(const std::string& directory);

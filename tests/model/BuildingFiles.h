#pragma once

#include <filesystem>
#include <string>

#include "model/BuildingModel.h"

// Buildings the tests write for themselves.
namespace buildingFiles {

// An L of two boxes, 12 x 6 x 9 m and 6 x 12 x 6 m beside it, as OBJ, its coordinates
// multiplied by unitsPerMetre (1: metres, 100: centimetres).
std::string lBuildingObj(float unitsPerMetre);
// How a file gives its normals: none, one per face, or smoothed round a tower (each corner's
// pointing out from its axis).
enum class Normals { none, perFace, smooth };
// A round tower, radius 8 m and 30 m high, in segments and rows, with a flat roof.
std::string roundTowerObj(int segments, int rows = 1, Normals normals = Normals::none);

// Writes the geometry (with texture coordinate set 1 when it has one) through the Open
// Asset Import Library's exporter; format is its id ("glb2", "gltf2", "obj").
void exportGeometry(const BuildingGeometry& geometry, const std::filesystem::path& path, const std::string& format);

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

}  // namespace buildingFiles

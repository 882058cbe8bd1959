#pragma once

#include <map>
#include <string>
#include <vector>

class ExportFolder;

// The OGRE suffixes of a cube map's faces (+x -x +y -y +z -z) and the names most engines
// give them; the exported faces take the latter.
struct CubeFaceName {
    const char* engineSuffix;
    const char* exportedSuffix;
};
const std::vector<CubeFaceName>& cubeFaceNames();

// Writes, as PNG, every picture the materials' programs read, as the engine holds it (the
// program's own rooms or a room set's, --rooms): into textures/ as they are bound (a cube
// map as six faces), and into rooms/ each room on its own: the six faces of each room of a
// cube map of rooms, each pre-projected picture. Returns each texture's name to the files
// written for it. The engine must run. Throws ExportError.
std::map<std::string, std::vector<std::string>> exportRoomPictures(const std::vector<std::string>& materials,
                                                                   const ExportFolder& folder);

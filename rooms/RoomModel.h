#pragma once

#include <OgreImage.h>
#include <OgreVector.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ImportParts.h"

// The box a room fills: its walls, floor and ceiling, in the file's own units.
struct RoomBox {
    Ogre::Vector3 low;
    Ogre::Vector3 high;
    Ogre::Vector3 size() const { return high - low; }
};

// A 3D room read through the building import's readers, at its own size and in its own
// units: its triangles with their base colours and textures, its lights and its box.
struct RoomModel {
    std::string path;
    std::string name; // the room's name in a room set: the file's stem
    RawModel model;
    RoomBox box;
    std::vector<std::string> textures; // per surface: a readable file inside the model's folder, or empty
    std::vector<Ogre::Image> textureImages; // per surface: the texture decoded (RGBA), or empty
};

// A room file that cannot be baked; what() is the cause, without the file's name.
class RoomBakeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads glTF, OBJ, FBX or Collada in a child, under the building import's limits
// (model/ImportInChild.h, VANTOREL_IMPORT_SECONDS and VANTOREL_IMPORT_MB): a file the
// library stops on, or that passes a limit, is a RoomBakeError naming it. The box is the
// given one, else the model's bounds.
// A texture that is missing, outside the model's folder or that cannot be decoded (PNG and
// JPEG, in a child held to limits as room pictures are) is named on warnings and left out
// (the surface keeps its base colour). Throws RoomBakeError.
RoomModel importRoomModel(const std::string& path, const std::optional<RoomBox>& box, std::ostream& warnings);

// "x0,y0,z0,x1,y1,z1": six finite numbers, each high above its low. Throws std::invalid_argument.
RoomBox parseRoomBox(const std::string& text);

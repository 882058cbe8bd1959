#pragma once

#include <OgreImage.h>
#include <array>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rooms/RoomSetError.h"

// A room set of the user's own (--rooms DIR): whole rooms as cube maps and as pre-projected
// pictures, and what hangs at their glass, in place of the program's own rooms.
//
// In the folder, a room <room> is
// - a cube map: <room>_posx.png ... <room>_negz.png (or .jpg), GL's cube-map faces in the
//   room's own frame, y up, the room box squeezed to the cube; or <room>_cross.png, a
//   horizontal cross (+y above, -x +z +x -z across, -y below);
// - a pre-projected picture <room>_projected.png: the room through its window from a camera
//   on its axis, the window filling the picture; a point at depth d (0 at the glass, 1 at
//   the back wall) shows shrunk towards the middle by 1 / (1 + d * depth);
// and the layers are curtain.png, blind.png and cutout_<name>.png (RGBA). An optional
// rooms.json beside them: {"rooms": {"<room>": {"depth": 1.0}}, "layers": {"curtain": ...,
// "blind": ..., "cutouts": [...]}, "source": "..."}.

// The most rooms a set holds, of each kind: 4 x 4 in a packed picture.
const int largestRoomSet = 16;
// A packed picture (a cube face holding every room, or the pictures' atlas) stays within
// this many pixels across: rooms are scaled down to fit it.
const int largestPackedSide = 4096;

struct CubeMapRoom {
    std::string name;
    std::array<Ogre::Image, 6> faces; // GL's order: +x -x +y -y +z -z, RGBA, square, one size
};

struct ProjectedRoom {
    std::string name;
    Ogre::Image picture; // RGBA
    float depth = 1;     // of the back wall, in the picture camera's distances from the glass
};

struct RoomLayers {
    std::optional<Ogre::Image> curtain;
    std::optional<Ogre::Image> blind;
    std::vector<Ogre::Image> cutouts; // at most 4
    bool empty() const { return !curtain && !blind && cutouts.empty(); }
};

struct RoomSet {
    std::string folder;
    std::string name; // the folder's own name, as F1 shows it
    std::string source;
    std::vector<CubeMapRoom> cubeMapRooms;
    std::vector<ProjectedRoom> projectedRooms;
    RoomLayers layers;
};

// Reads the folder. A room or layer that cannot be used is named on `errors` with its cause
// and left out; a set with nothing left, or whose folder or description cannot be used,
// throws RoomSetError. The pictures are decoded in a child process held to limits
// (readPicturesInChild); the engine's codecs are not used.
RoomSet readRoomSet(const std::string& folder, std::ostream& errors);

#pragma once

#include <OgreImage.h>
#include <cstddef>
#include <vector>

#include "rooms/RoomSet.h"

// A set's rooms packed as the room shaders read them: n x n rooms in each picture, n the
// smallest whole number with n * n >= the rooms (1 to 4). A room cell picks one of them by
// its hash; the slots past the last room repeat the first rooms and are never picked.
int roomsAcross(size_t rooms);

// The rule for rooms of different sizes: every room is scaled to the largest room's size,
// or down to largestPackedSide / n where the packed picture would be larger.
//
// Cube maps: face f of the packed cube holds every room's face f. A room k = i + n j lies
// in the cell (i, j, (i + j) mod n) of the n x n x n grid over the cube, so any two of the
// three cell numbers tell it, and every face holds every room once (RoomForms.frag,
// cubeMapRoom, reads it so).
struct PackedCube {
    Ogre::Image faces; // 6 faces, RGBA
    int roomSize = 0;  // of one room's face
};
PackedCube packCubeMapRooms(const std::vector<CubeMapRoom>& rooms);

// The pre-projected pictures in an n x n atlas, room k in column k mod n, row k / n, each
// mapped to depth 1 as the room programs read every picture (pictureAtUnitDepth).
struct PackedPictures {
    Ogre::Image atlas;
    int pictureWidth = 0;
    int pictureHeight = 0;
};
PackedPictures packProjectedRooms(const std::vector<ProjectedRoom>& rooms);
Ogre::Image pictureAtUnitDepth(const Ogre::Image& picture, float depth, int width, int height);

// The layer map, 3 x 2 square tiles: cut-outs 1 and 2 and the curtain, then cut-outs 3 and
// 4 and the blind. The set's layers take the places of the program's own (generated, the
// program's map); fewer than 4 cut-outs repeat. Tiles are as large as the largest layer
// picture, within 256 to 1024 pixels.
Ogre::Image packLayers(const RoomLayers& layers, const Ogre::Image& generated);

// Mip levels down to rooms of 16 pixels.
int roomMipLevels(int roomSize);
// Bytes of a texture of that many faces with its mip levels, RGBA.
size_t textureBytes(size_t width, size_t height, int faces, int mipLevels);

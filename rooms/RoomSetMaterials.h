#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "rooms/RoomSet.h"

// The program's own room pictures, as the material scripts name them.
inline const char* const generatedCubeMapRooms = "room_cubes.png";
inline const char* const generatedRoomPictures = "room_images.png";
inline const char* const generatedRoomLayers = "room_layers.png";

// What a set took once it was in place: for its stderr line.
struct RoomSetInUse {
    int cubeFaceSize = 0;   // of one room
    int pictureWidth = 0;
    int pictureHeight = 0;
    int layerTile = 0;
    size_t textureBytes = 0; // with mip levels
};

// Makes the set's textures and puts them in place of the program's own room pictures in
// every material but those named in `keepOwnRooms`, with the uniform that tells the room
// programs how many rooms each picture holds (roomCount). The engine must run and its
// resources be initialised.
RoomSetInUse applyRoomSet(const RoomSet& set, const std::set<std::string>& keepOwnRooms);

// The one line a set gets on stderr once in place.
std::string roomSetSummary(const RoomSet& set, const RoomSetInUse& inUse);

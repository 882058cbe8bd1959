#pragma once

#include <string>

// The cube-map form and the pre-projected form (VT_DiffuseCube_CubeMapRooms and
// VT_DiffuseCube_ProjectedRoomImages) showing a room set read with the program's reader
// (--rooms), at one room per unit.
struct BakedRoomMaterials {
    std::string cubeMap;
    std::string projected;
    std::string readerMessages; // what the reader said on its errors stream
};

BakedRoomMaterials showRoomSet(const std::string& folder);

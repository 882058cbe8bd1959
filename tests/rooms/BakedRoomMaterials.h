#pragma once

#include <string>

// The cube-map form and the pre-projected form with one baked room in every room cell,
// at one room per unit: materials cloned from VT_DiffuseCube_CubeMapRooms and
// VT_DiffuseCube_ProjectedRoomImages with the room's files as their room map.
struct BakedRoomMaterials {
    std::string cubeMap;
    std::string projected;
};

BakedRoomMaterials makeBakedRoomMaterials(const std::string& folder, const std::string& room, const std::string& tag);

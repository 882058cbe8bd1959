/*
 * Supplies the fixed list of extended materials and derives their frame-rate goals from it, so a
 * row added here reaches both lists.
 */
#include "demo/ExtendedCatalogue.h"

const std::vector<ExtendedMaterialEntry>& extendedMaterialCatalogueRows()
{
    static const std::vector<ExtendedMaterialEntry> rows = {
        {"VT_DiffuseCube_CubeMapRooms", "Diffuse map, reflections and cube-map rooms, picked and mirrored per room",
         0.9f},
        {"VT_DiffuseCube_ProjectedRoomImages", "Diffuse map, reflections and pre-projected room images with depth",
         0.95f},
        {"VT_DiffuseCube_DepthLayers",
         "Diffuse map, reflections and rooms in depth layers: blinds, furniture and the room behind", 0.75f},
        {"VT_NightRooms", "Night: rooms lit or dark in warm and cool light, glowing windows", 0.9f},
        {"VT_NightRooms_DepthLayers", "Night with depth layers: blinds and furniture before lit rooms", 0.7f},
    };
    return rows;
}

std::vector<MaterialFrameRateGoal> extendedMaterialGoals()
{
    // The goals keep the row order. They are shares, not frame rates: with 0.75 and the fully
    // textured rooms at 200 frames per second, the goal is 150.
    std::vector<MaterialFrameRateGoal> goals;
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        goals.push_back({row.materialName, row.frameRateGoal});
    return goals;
}

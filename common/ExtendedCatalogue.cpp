/*
 * Holds the extended materials, their facade-following forms and the extended meshes as fixed
 * tables, and derives two further lists from the materials. The tables are built on the first call
 * and handed out by reference for the rest of the run; the derived lists are built anew on each
 * call and belong to the caller. A material added to the first table therefore reaches both
 * derived lists, but not the facade-following table, which spells out its own names.
 */
#include "common/ExtendedCatalogue.h"

const std::vector<ExtendedMaterialEntry>& extendedMaterialCatalogueRows()
{
    // The number in each row is its frame rate goal, which extendedMaterialGoals() passes on under
    // the same name.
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

const std::vector<MaterialEntry>& followingFacadeMaterialRows()
{
    // The closing `true` sets followsFacade, which is false when left out: the demo would then not
    // tell the user about the fallback on a mesh without facade coordinates.
    static const std::vector<MaterialEntry> rows = {
        {"VT_DiffuseCube_FullyTexturedRooms_FollowingFacade",
         "Diffuse map, reflections and fully textured rooms (256x256), following the facade", true},
        {"VT_DiffuseCube_CubeMapRooms_FollowingFacade", "Diffuse map, reflections and cube-map rooms, following the facade",
         true},
        {"VT_DiffuseCube_ProjectedRoomImages_FollowingFacade",
         "Diffuse map, reflections and pre-projected room images, following the facade", true},
        {"VT_DiffuseCube_DepthLayers_FollowingFacade",
         "Diffuse map, reflections and rooms in depth layers, following the facade", true},
        {"VT_NightRooms_FollowingFacade", "Night: rooms lit or dark, following the facade", true},
        {"VT_NightRooms_DepthLayers_FollowingFacade", "Night with depth layers, following the facade", true},
        {"VT_DiffuseCube_VariationTexturedRooms_FollowingFacade",
         "Diffuse map, reflections and fully textured rooms with texture randomisation, following the facade", true},
    };
    return rows;
}

std::vector<MaterialEntry> generatedRoomsMaterialRows()
{
    std::vector<MaterialEntry> rows;
    // VT_NightRooms becomes that name plus generatedRoomsSuffix. The goal is not carried over, and
    // followsFacade stays false.
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        rows.push_back({row.materialName + generatedRoomsSuffix, row.description + ", the program's own rooms"});
    return rows;
}

const std::vector<MeshEntry>& extendedMeshCatalogueRows()
{
    // A text in place of std::nullopt makes keepsOwnMaterial() true, as for PolygonRoundTower.mesh
    // alone.
    static const std::vector<MeshEntry> rows = {
        {"RoundTower.mesh", "Round tower", Ogre::Vector3(1, 1, -1), 3.0f, std::nullopt, BenchmarkMeshRole::roundTower},
        {"TurnedBlock.mesh", "Block turned 30 degrees", Ogre::Vector3(0.5f, 1, -0.5f), 3.0f, std::nullopt,
         BenchmarkMeshRole::none},
        {"ArcBuilding.mesh", "Building with a curved facade", Ogre::Vector3(0, 0.75f, -0.5f), 4.5f, std::nullopt,
         BenchmarkMeshRole::none},
        {"PolygonRoundTower.mesh", "Round tower of real polygons", Ogre::Vector3(1, 1, -1), 3.0f,
         "Round tower with rooms of real polygons, no Vantorel", BenchmarkMeshRole::none},
    };
    return rows;
}

std::vector<MaterialFrameRateGoal> extendedMaterialGoals()
{
    std::vector<MaterialFrameRateGoal> goals;
    // Goals are tied to materials by name, so the generated-rooms and facade-following forms get
    // none here.
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        goals.push_back({row.materialName, row.frameRateGoal});
    return goals;
}

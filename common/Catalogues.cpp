/*
 * Holds the fixed tables of meshes and materials and cuts the mesh rows down to what the benchmark
 * needs. Each table is built on the first call and handed out by constant reference, so callers
 * share one copy and can keep the reference while the program runs. The position of a row carries
 * meaning, so a new row has to be placed with care.
 */
#include "common/Catalogues.h"

// A row without an own-material description (std::nullopt) takes the material the user selects;
// one with a text keeps what its mesh file names.
const std::vector<MeshEntry>& meshCatalogueRows()
{
    // The polygonized and the vantorelled building have the same target and the same radius of
    // 3.65, so the camera flies one orbit round both and they are seen alike. The phase table
    // takes these two as the last meshes, in this order; a row added after them would shift that
    // choice.
    static const std::vector<MeshEntry> rows = {
        {"Box.mesh", "Box", Ogre::Vector3(0.5f, 0.5f, -0.5f), 2.0f, std::nullopt, BenchmarkMeshRole::none},
        {"Cylinder.mesh", "Cylinder", Ogre::Vector3(0, 0.5f, 0), 1.9f, std::nullopt, BenchmarkMeshRole::none},
        {"Sphere.mesh", "Sphere", Ogre::Vector3(0, 0, 0), 1.4f, std::nullopt, BenchmarkMeshRole::none},
        {"ManyBuildings.mesh", "Many buildings in one mesh", Ogre::Vector3(15.5f, 1.5f, -15.5f), 22.1f, std::nullopt,
         BenchmarkMeshRole::orbitTarget},
        {"PolygonedBuilding.mesh", "Not vantorelled building", Ogre::Vector3(0.5f, 1.5f, -0.5f), 3.65f,
         "Polygonized building, no Vantorel", BenchmarkMeshRole::polygonizedBuilding},
        // Its own material is the early z-out one.
        {"BoxHigh.mesh", "Vantorelled building", Ogre::Vector3(0.5f, 1.5f, -0.5f), 3.65f,
         "Diffuse map, reflections and fully textured rooms (256x256); early z-out",
         BenchmarkMeshRole::vantorelledBuilding},
    };
    return rows;
}

// These rows leave out followsFacade, so it keeps its default of false and their rooms lie on the
// object's own grid.
const std::vector<MaterialEntry>& materialCatalogueRows()
{
    // Names are looked up as text elsewhere: startMaterialName has to match one of these rows. The
    // early z-out description is also written out in the BoxHigh.mesh row above, so the two texts
    // need changing together. Where a description runs over two string literals, they join into
    // one field.
    static const std::vector<MaterialEntry> rows = {
        {"VT_Ceiling", "Interior ceilings only"},
        {"VT_CeilingFloor", "Interior ceilings and floors only"},
        {"Reflector", "Cube reflections only"},
        {"VT_DiffuseCube", "Diffuse map and reflections and no vantorel"},
        {"VT_DiffuseCube_Ceiling", "Diffuse map, reflections and interior ceilings"},
        {"VT_DiffuseCube_CeilingFloor", "Diffuse map, reflections and interior ceilings and floors"},
        {"VT_UntexturedRooms", "Untextured rooms"},
        {"VT_DiffuseCube_UntexturedRooms", "Diffuse map, reflections and untextured rooms"},
        {"VT_UniformTexturedRooms", "Uniformly textured rooms"},
        {"VT_DiffuseCube_UniformTexturedRooms", "Diffuse map, reflections and uniformly textured rooms"},
        {"VT_CeilingTexturedRooms", "Ceiling textured rooms"},
        {"VT_DiffuseCube_CeilingTexturedRooms", "Diffuse map, reflections and ceiling textured rooms"},
        {"VT_FullyTexturedRooms", "Fully textured rooms (256x256)"},
        {"VT_DiffuseCube_FullyTexturedRooms", "Diffuse map, reflections and fully textured rooms (256x256)"},
        {"VT_DiffuseCube_FullyTexturedRooms64", "Diffuse map, reflections and fully textured rooms (64x64)"},
        {"VT_DiffuseCube_FullyTexturedRooms16", "Diffuse map, reflections and fully textured rooms (16x16)"},
        {"VT_DiffuseCube_FullyTexturedRooms_EarlyZOut",
         "Diffuse map, reflections and fully textured rooms (256x256); early z-out"},
        {"VT_DiffuseCube_FullyTexturedRooms_OtherTextures",
         "Diffuse map, reflections and fully textured rooms, with other textures"},
        {"VT_VariationTexturedRooms", "Fully textured rooms with texture randomisation"},
        {"VT_DiffuseCube_VariationTexturedRooms",
         "Diffuse map, reflections and Fully textured rooms with texture randomisation"},
        {"VT_FullyTexturedRooms_LightVariation", "Fully textured rooms with variations in lighting"},
        {"VT_DiffuseCube_FullyTexturedRooms_LightVariation",
         "Diffuse map, reflections and fully textured rooms with variations in lighting"},
        {"VT_FullyTexturedRooms_AlphaPlane", "Fully textured rooms with alpha planes"},
        {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane",
         "Diffuse map, reflections and fully textured rooms with alpha planes"},
        {"VT_FullyTexturedRooms_AlphaPlane_LightVariation",
         "Fully textured rooms with alpha planes and variations in lighting"},
        {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation",
         "Diffuse map, reflections and fully textured rooms with alpha planes and variations in lighting"},
        {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation_OtherTextures",
         "Diffuse map, reflections and fully textured rooms with alpha planes and variations in lighting, "
         "with other textures"},
        {"VT_FullyTexturedRooms_DisplacedWalls", "Fully textured rooms with displaced walls"},
        {"VT_DiffuseCube_FullyTexturedRooms_DisplacedWalls",
         "Diffuse map, reflections and fully textured rooms with displaced walls"},
    };
    return rows;
}

// Gives one entry per row in the same order, so an index into the rows is also an index into the
// result; no rows give an empty result. The rows come in as an argument, which lets a caller pass
// a longer table than the catalogue.
std::vector<BenchmarkMesh> benchmarkMeshesOf(const std::vector<MeshEntry>& rows)
{
    std::vector<BenchmarkMesh> meshes;
    for (const MeshEntry& row : rows)
        meshes.push_back({row.meshFile, row.benchmarkRole, row.target, row.orbitRadius});
    return meshes;
}

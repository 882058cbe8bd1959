/*
 * Holds the expected meshes and materials as constant tables and derives the expected number of
 * benchmark phases from them. Only the length of materialRows enters that sum, so one more
 * material raises the result by one while mesh rows leave it alone. The tables are inline
 * constants, so every source file that includes the header shares one copy.
 */
#pragma once

#include <OgreVector.h>
#include <iterator>

// The two catalogues as the program must offer them, row by row, written apart from
// the program's own rows.

struct MeshRow {
    // Both names point at string literals, which live as long as the program; compare them by
    // content, since == would compare addresses.
    const char* meshFile;
    const char* displayName;
    // In object units. For the many buildings, 16 per side at a pitch of 2 and each 1 wide span 0
    // to 31, so the middle is 15.5 in x and -15.5 in z.
    Ogre::Vector3 target;
    float orbitRadius;
};

struct MaterialRow {
    const char* materialName;
    const char* description;
};

inline const MeshRow meshRows[] = {
    {"Box.mesh", "Box", {0.5f, 0.5f, -0.5f}, 2.0f},
    {"Cylinder.mesh", "Cylinder", {0, 0.5f, 0}, 1.9f},
    {"Sphere.mesh", "Sphere", {0, 0, 0}, 1.4f},
    {"ManyBuildings.mesh", "Many buildings in one mesh", {15.5f, 1.5f, -15.5f}, 22.1f},
    {"PolygonedBuilding.mesh", "Not vantorelled building", {0.5f, 1.5f, -0.5f}, 3.65f},
    {"BoxHigh.mesh", "Vantorelled building", {0.5f, 1.5f, -0.5f}, 3.65f},
};

// Adjacent literals join, so a description split over two lines is still one string. A comma lost
// between a name and its description would merge the two and leave description null, and it would
// still compile.
inline const MaterialRow materialRows[] = {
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
     "Diffuse map, reflections and fully textured rooms with alpha planes and variations in lighting, with "
     "other textures"},
    {"VT_FullyTexturedRooms_DisplacedWalls", "Fully textured rooms with displaced walls"},
    {"VT_DiffuseCube_FullyTexturedRooms_DisplacedWalls",
     "Diffuse map, reflections and fully textured rooms with displaced walls"},
};

// The benchmark's phases: one per material of the catalogue, after the phases before them
// and before those after them.
inline const int fixedPhaseCount = 92;
// Zero keeps the term in the sum, so phases added at the end need only a new value here.
inline const int phasesAfterMaterials = 0;
inline int expectedPhaseCount()
{
    // With the 29 rows above this gives 92 + 29 + 0 = 121; the cast keeps the sum in int, as
    // std::size is unsigned.
    return fixedPhaseCount + int(std::size(materialRows)) + phasesAfterMaterials;
}

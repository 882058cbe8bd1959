/*
 * Builds the benchmark's ordered list of phases from the rows of the mesh and material catalogues.
 * makePhaseTable finds the meshes it needs by role, appends the groups that must exist, then the
 * groups that appear only when the catalogues hold a round tower, generated-rooms copies or user
 * buildings. The ratio table finds phases by exact test, variant and instance count and keeps
 * their positions as indices, so a changed string or order here carries over to the ratios.
 * Nothing is kept between calls: the result depends on the arguments alone.
 */
#include "phases/PhaseTable.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {
const char* const gridTest = phaseTest::grid;
const char* const texturedTest = phaseTest::textured;
const char* const untexturedTest = phaseTest::untextured;
const char* const earlyZTest = phaseTest::earlyZ;
const char* const materialsTest = phaseTest::materials;

const char* const oneBox = "Box.mesh";
// The height of the benchmark's eye on its paths.
const float streetLevel = 0.5f;

// Returns the first mesh with the role, as a reference into the caller's vector, so it is valid
// only as long as that vector is unchanged.
const BenchmarkMesh& meshOfRole(const std::vector<BenchmarkMesh>& meshes, BenchmarkMeshRole role)
{
    for (const BenchmarkMesh& mesh : meshes) {
        if (mesh.role == role)
            return mesh;
    }
    throw std::invalid_argument("the benchmark needs both building meshes and the orbit's mesh in the mesh catalogue");
}

std::string frequencyText(float f)
{
    // Default stream formatting drops trailing zeros: 200.0f becomes "200", the variant the
    // headline ratios look up. std::to_string would give "200.000000" and that lookup would throw.
    std::ostringstream text;
    text << f;
    return text.str();
}

void addFrequencySweep(std::vector<BenchmarkPhase>& phases, const char* test, const char* description,
                       const char* material)
{
    // Twenty phases, from 10 to 200 in steps of 10; both ends are needed by the 200 / 10 ratios.
    for (int step = 1; step <= 20; ++step) {
        const float f = float(10 * step);
        phases.push_back({description, test, frequencyText(f), oneBox, material, 1, f, false});
    }
}
}

namespace {
// The name without the suffix; a name that does not end in it (or is nothing else) as it is.
std::string withoutSuffix(const std::string& name, const std::string& suffix)
{
    // The size test comes first because the subtraction after it is unsigned and would wrap for a
    // name shorter than the suffix.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return name;
    return name.substr(0, name.size() - suffix.size());
}
}

std::string objectSpaceFormOf(const std::string& materialName)
{
    return withoutSuffix(materialName, followingFacadeSuffix);
}

std::string userBuildingVariant(const std::string& material, const std::string& meshFile)
{
    // The mesh is part of the variant so that one material on two buildings gives two distinct
    // results rows.
    return material + " on " + meshFile;
}

BenchmarkOrbit benchmarkOrbit(const std::vector<BenchmarkMesh>& meshes)
{
    // Only x and z of the mesh's target are used; its height gives way to street level.
    const BenchmarkMesh& mesh = meshOfRole(meshes, BenchmarkMeshRole::orbitTarget);
    return {Ogre::Vector3(mesh.target.x, streetLevel, mesh.target.z), mesh.orbitRadius};
}

std::vector<BenchmarkPhase> makePhaseTable(const std::vector<BenchmarkMesh>& meshes,
                                           const std::vector<std::string>& materialNames,
                                           const std::vector<std::string>& buildingMaterials)
{
    // A missing role throws here, before any phase is made.
    const std::string& polygonized = meshOfRole(meshes, BenchmarkMeshRole::polygonizedBuilding).meshFile;
    const std::string& vantorelled = meshOfRole(meshes, BenchmarkMeshRole::vantorelledBuilding).meshFile;
    const std::string& orbitMesh = meshOfRole(meshes, BenchmarkMeshRole::orbitTarget).meshFile;
    std::vector<BenchmarkPhase> phases;

    // Every grid size from 1 x 1 to 25 x 25, polygonized then Vantorelled; the buildings
    // carry their own materials, so none is selected.
    const char* const gridDescription = "polygonized interiors versus Vantorelled interiors";
    // Two phases per size, so size n sits at indices 2(n - 1) and 2(n - 1) + 1. The last pair, 48
    // and 49, has 25 * 25 = 625 instances, the count the first headline ratio asks for.
    for (int n = 1; n <= 25; ++n) {
        phases.push_back({gridDescription, gridTest, "polygonized", polygonized, "", n, 0, false});
        phases.push_back({gridDescription, gridTest, "VT", vantorelled, "", n, 0, false});
    }
    addFrequencySweep(phases, texturedTest, "number of walls in the interior, with textures",
                      "VT_DiffuseCube_FullyTexturedRooms16");
    addFrequencySweep(phases, untexturedTest, "number of walls in the interior, without textures",
                      "VT_UntexturedRooms");

    const char* const earlyZDescription = "early z out on and off";
    // These two are the only phases on the orbit path; they differ only in material.
    phases.push_back({earlyZDescription, earlyZTest, "Early z-out off", orbitMesh,
                      "VT_DiffuseCube_FullyTexturedRooms", 1, 0, true});
    phases.push_back({earlyZDescription, earlyZTest, "Early z-out on", orbitMesh,
                      "VT_DiffuseCube_FullyTexturedRooms_EarlyZOut", 1, 0, true});

    // The variant is the bare material name, by which the ratio table finds both the fully
    // textured reference and each extended material.
    for (const std::string& material : materialNames)
        phases.push_back({"Vantorel with different materials", materialsTest, material, oneBox, material, 1, 0, false});

    // With the round tower in the catalogue: each material whose rooms follow the facade,
    // after its object-space form, on the tower and the same straight path.
    const auto tower = std::find_if(meshes.begin(), meshes.end(),
                                    [](const BenchmarkMesh& mesh) { return mesh.role == BenchmarkMeshRole::roundTower; });
    for (const std::string& material : materialNames) {
        if (tower == meshes.end())
            break;
        const std::string objectSpace = objectSpaceFormOf(material);
        // An unchanged name means the material has no facade-following suffix.
        if (objectSpace == material)
            continue;
        // Without its object-space form in the catalogue there is nothing to compare with, and the
        // phase would name an unlisted material.
        if (std::find(materialNames.begin(), materialNames.end(), objectSpace) == materialNames.end())
            continue;
        for (const std::string& shown : {objectSpace, material})
            phases.push_back({"rooms following the facade against object-space rooms, round tower",
                              phaseTest::followingFacade, shown, tower->meshFile, shown, 1, 0, false});
    }

    // A room set of the user's own against the program's rooms, form by form, on the box.
    for (const std::string& material : materialNames) {
        const std::string form = withoutSuffix(material, generatedRoomsSuffix);
        // Only a suffixed copy whose plain form is also listed gives a pair, so each pair is added
        // once, when the loop reaches the copy.
        if (form == material || std::find(materialNames.begin(), materialNames.end(), form) == materialNames.end())
            continue;
        for (const std::string& shown : {material, form})
            phases.push_back({"your own rooms against the program's rooms", phaseTest::ownRooms, shown, oneBox, shown, 1,
                              0, false});
    }

    // The user's buildings stand where the box does, so the straight path sees their facade.
    for (const BenchmarkMesh& mesh : meshes) {
        if (mesh.role != BenchmarkMeshRole::userBuilding)
            continue;
        // The inner loop over materials keeps a building's phases adjacent, with the first
        // material leading. The ratio table relies on this: it takes a run of phases with the same
        // mesh file and divides the later ones by the first.
        for (const std::string& material : buildingMaterials)
            phases.push_back({"your own building, " + mesh.meshFile, phaseTest::userBuilding,
                              userBuildingVariant(material, mesh.meshFile), mesh.meshFile, material, 1, 0, false});
    }
    return phases;
}

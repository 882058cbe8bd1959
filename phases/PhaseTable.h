#pragma once

#include <OgreVector.h>
#include <string>
#include <vector>

// Every phase lasts this long; its frames count from the end of the warm-up on.
const float benchmarkPhaseSeconds = 6.0f;
const float benchmarkWarmUpSeconds = 1.0f;

// The tests, as the first column of a results row names them.
namespace phaseTest {
constexpr const char* grid = "polygonized versus Vantorelled";
constexpr const char* textured = "Frequency of the interior walls (with textures)";
constexpr const char* untextured = "Frequency of the interior walls (without textures)";
constexpr const char* earlyZ = "Early z out";
constexpr const char* materials = "Different materials";
constexpr const char* followingFacade = "Rooms following the facade";
constexpr const char* userBuilding = "Your own building";
constexpr const char* ownRooms = "Your own rooms";
}

// One measured configuration of the benchmark: what it shows, how the camera moves
// and how its row of the results reads.
struct BenchmarkPhase {
    std::string description;  // the progress text after "Currently testing: "
    std::string test;         // first column of the results row
    std::string variant;      // second column
    std::string meshFile;
    std::string materialName; // empty: the phase keeps the material it finds
    int gridSize;
    float wallFrequency;      // all three axes; 0: as the material selection left them
    bool orbitPath;           // true: orbit round the many buildings; false: the straight path

    int instances() const { return gridSize * gridSize; }
};

// What the benchmark uses a mesh of the catalogue for.
enum class BenchmarkMeshRole {
    none,
    polygonizedBuilding, // the building of real polygons, against ...
    vantorelledBuilding, // ... the same building drawn by the fragment program
    orbitTarget,         // the early z-out phases orbit it
    roundTower,          // rooms that follow the facade are measured on it against object-space rooms
    userBuilding,        // a building of the user's own (--mesh), measured with buildingMaterials
};

// A material whose rooms follow the facade is named as its object-space form with this after it.
constexpr const char* followingFacadeSuffix = "_FollowingFacade";
// The object-space form of a facade-following material; any other name is its own.
std::string objectSpaceFormOf(const std::string& materialName);

// With a room set of the user's own (--rooms), a form that reads room pictures shows the
// set, and its copy named with this after it keeps the program's own rooms.
constexpr const char* generatedRoomsSuffix = "_GeneratedRooms";

struct BenchmarkMesh {
    std::string meshFile;
    BenchmarkMeshRole role;
    Ogre::Vector3 target;
    float orbitRadius;
};

// The orbit of the early z-out phases: round the target at street level.
struct BenchmarkOrbit {
    Ogre::Vector3 centre;
    float radius;
};

// Every phase in the order F5 runs them. The building comparison and the orbit use the
// meshes of those roles and the material phases every material, in catalogue order; so
// the table is made from the catalogues' rows. Last, each of the user's buildings with
// each of buildingMaterials, the first of which the others are divided by.
std::vector<BenchmarkPhase> makePhaseTable(const std::vector<BenchmarkMesh>& meshes,
                                           const std::vector<std::string>& materialNames,
                                           const std::vector<std::string>& buildingMaterials = {});
BenchmarkOrbit benchmarkOrbit(const std::vector<BenchmarkMesh>& meshes);

// The results row's variant of a material on a user's building.
std::string userBuildingVariant(const std::string& material, const std::string& meshFile);

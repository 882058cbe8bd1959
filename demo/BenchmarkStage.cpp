#include "demo/DemoApplication.h"
#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"

#include <stdexcept>

namespace {
// Seconds of frames before a run of rounds asked for on the command line starts: the
// first frames compile the shown material's programs. A paired run starts at once: its
// warm-up draws each of its phases in one frame, which is what those seconds bought.
const float roundsSettleSeconds = 3.0f;
}

std::vector<BenchmarkMesh> DemoApplication::benchmarkMeshes() const
{
    return benchmarkMeshesOf(grid.meshCatalogue);
}

std::vector<std::string> DemoApplication::materialNames() const
{
    std::vector<std::string> names;
    for (const MaterialEntry& entry : grid.materialCatalogue)
        names.push_back(entry.materialName);
    return names;
}

// The first extended row stands for the whole set, since materialRows adds the extended rows
// together or not at all.
std::vector<std::string> DemoApplication::buildingMaterialNames() const
{
    // The extended forms are measured on the buildings when the catalogue has them.
    const bool extended = grid.materialRowNamed(extendedMaterialCatalogueRows().front().materialName) >= 0;
    return userBuildingMaterials(extended);
}

int DemoApplication::shownGridSize() const
{
    return grid.gridSize;
}

void DemoApplication::setGridSize(int size)
{
    grid.setGridSize(size);
}

void DemoApplication::selectMeshNamed(const std::string& meshFile)
{
    const int row = grid.meshRowNamed(meshFile);
    // Tested here because grid.selectMesh takes -1 as the last row and would show another mesh
    // without a word.
    if (row < 0)
        throw std::invalid_argument("no mesh '" + meshFile + "' in the mesh catalogue");
    grid.selectMesh(row);
}

void DemoApplication::selectMaterialNamed(const std::string& materialName)
{
    const int row = grid.materialRowNamed(materialName);
    if (row < 0)
        throw std::invalid_argument("no material '" + materialName + "' in the material catalogue");
    // Goes through DemoApplication's own selectMaterial, not the grid's, so the parameters are
    // reset and given the new material's pass.
    selectMaterial(row);
}

void DemoApplication::setWallFrequencies(const Ogre::Vector3& frequencies)
{
    parameters.setVector(wallFrequenciesUniform, frequencies);
}

void DemoApplication::scheduleBenchmark(const BenchmarkSchedule& schedule)
{
    scheduledBenchmark = schedule;
    scheduledBenchmarkDelay = schedule.paired ? 0 : roundsSettleSeconds;
}

#include "demo/DemoApplication.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Seconds of frames before a benchmark asked for on the command line starts: the
// first frames compile the shown material's programs.
const float settleSeconds = 3.0f;
}

std::vector<std::string> DemoApplication::meshFiles() const
{
    std::vector<std::string> files;
    for (const MeshEntry& entry : meshCatalogue)
        files.push_back(entry.meshFile);
    return files;
}

std::vector<std::string> DemoApplication::materialNames() const
{
    std::vector<std::string> names;
    for (const MaterialEntry& entry : materialCatalogue)
        names.push_back(entry.materialName);
    return names;
}

int DemoApplication::shownGridSize() const
{
    return grid.gridSize;
}

void DemoApplication::selectMeshNamed(const std::string& meshFile)
{
    const auto found = std::find_if(meshCatalogue.begin(), meshCatalogue.end(),
                                    [&](const MeshEntry& entry) { return entry.meshFile == meshFile; });
    if (found == meshCatalogue.end())
        throw std::invalid_argument("no mesh '" + meshFile + "' in the mesh catalogue");
    selectMesh(int(found - meshCatalogue.begin()));
}

void DemoApplication::selectMaterialNamed(const std::string& materialName)
{
    const auto found = std::find_if(materialCatalogue.begin(), materialCatalogue.end(),
                                    [&](const MaterialEntry& entry) { return entry.materialName == materialName; });
    if (found == materialCatalogue.end())
        throw std::invalid_argument("no material '" + materialName + "' in the material catalogue");
    selectMaterial(int(found - materialCatalogue.begin()));
}

void DemoApplication::scheduleBenchmark(const BenchmarkSchedule& schedule)
{
    scheduledBenchmark = schedule;
    scheduledBenchmarkDelay = settleSeconds;
}

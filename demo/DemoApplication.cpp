#include "demo/DemoApplication.h"

#include "benchmark/BenchmarkRun.h"
#include "demo/ExtendedCatalogue.h"
#include "input/InputDispatcher.h"

DemoApplication::DemoApplication(bool extendedCatalogue)
    : benchmark(nullptr), infoPage(0),
      scheduledBenchmarkDelay(0), quitAfterBenchmark(false)
{
    meshCatalogue = meshCatalogueRows();
    for (const MaterialEntry& row : materialCatalogueRows())
        addMaterial(row.materialName, row.description);
    if (extendedCatalogue) {
        for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
            addMaterial(row.materialName, row.description);
    }
}

DemoApplication::~DemoApplication()
{
    // The benchmark goes first so its abort note is logged while grid and engine exist.
    delete benchmark;
    benchmark = nullptr;
    destroyGrid();
    // The dispatcher needs the engine root to be made; when the root never came to
    // be, there is no dispatcher and nothing to remove.
    if (root || InputDispatcher::exists())
        InputDispatcher::getSingleton()->removeKeyListener(this);
}

int DemoApplication::meshCount() const
{
    return int(meshCatalogue.size());
}

int DemoApplication::materialCount() const
{
    return int(materialCatalogue.size());
}

std::string DemoApplication::currentMaterialName() const
{
    return materialCatalogue[grid.currentMaterial].materialName;
}

void DemoApplication::addMaterial(const std::string& materialName, const std::string& description)
{
    materialCatalogue.push_back({materialName, description});
}

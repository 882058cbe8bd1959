#include <gtest/gtest.h>

#include <sstream>

#include "BuildingFiles.h"
#include "TestDemo.h"
#include "phases/PhaseSets.h"
#include "phases/RatioTable.h"
#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

// The user's buildings join the end of the mesh catalogue: N reaches them, F1 lists them
// under their file names, the orbit is round their bounds, and every extended form draws
// on them.
TEST(UserBuildingRows, TheBuildingsFollowTheMeshesAndShowEveryForm)
{
    const ScratchFolder scratch("user-building-rows");
    const fs::path& directory = scratch.path();
    buildingFiles::writeFile(directory / "l building.obj", buildingFiles::lBuildingObj(1));
    buildingFiles::writeFile(directory / "tower.obj", buildingFiles::roundTowerObj(24));
    std::ostringstream errors;
    std::vector<ImportedBuilding> buildings = importUserBuildings(
        {(directory / "l building.obj").string(), (directory / "missing.obj").string(), (directory / "tower.obj").string()},
        errors);
    ASSERT_EQ(buildings.size(), 2u) << errors.str();

    TestDemo demo(320, 240, true, std::move(buildings));
    ASSERT_TRUE(demo.start());
    const std::vector<MeshEntry>& rows = demo.grid.meshCatalogue;
    const size_t ownMeshes = meshCatalogueRows().size() + extendedMeshCatalogueRows().size();
    ASSERT_EQ(rows.size(), ownMeshes + 2);
    const MeshEntry& l = rows[rows.size() - 2];
    EXPECT_EQ(l.displayName, "l building.obj (rooms laid along its facades)");
    EXPECT_TRUE(l.target.positionEquals(Ogre::Vector3(0.5f, 12.0f / 18 / 2, -0.5f), 1e-4f)) << l.target;
    EXPECT_EQ(rows.back().displayName.rfind("tower.obj (", 0), 0u);

    // N from the last own mesh, then every form on each building.
    demo.grid.selectMesh(int(ownMeshes) - 1);
    for (size_t row = rows.size() - 2; row < rows.size(); ++row) {
        demo.grid.cycleMesh(true);
        ASSERT_EQ(size_t(demo.grid.currentMesh), row);
        for (int material = 0; material < int(demo.grid.materialCatalogue.size()); ++material) {
            demo.selectMaterial(material);
            ASSERT_TRUE(demo.renderFrame(0.02f));
            EXPECT_EQ(demo.grid.gridEntities.front()->getMesh()->getName(), rows[row].meshFile);
        }
    }
    demo.infoPage = 1;
    demo.refreshOverlay();
    ASSERT_TRUE(demo.renderFrame(0.02f));

    // The set "building" runs: each form on each building, then the program would end.
    const std::vector<BenchmarkPhase> table =
        makePhaseTable(demo.benchmarkMeshes(), demo.materialNames(), demo.buildingMaterialNames());
    const std::vector<int> phases = namedPhaseSet(table, makeRatioTable(table, {}), "building");
    ASSERT_EQ(phases.size(), 2 * userBuildingMaterials(true).size());
    demo.scheduleBenchmark({phases, 1});
    bool running = true;
    // Frames of half a second: a phase's worth each, and some to settle and close.
    const int frames = int(phases.size() * (benchmarkPhaseSeconds / 0.5f)) + 64;
    for (int frame = 0; frame < frames && running; ++frame)
        running = demo.renderFrame(0.5f);
    EXPECT_FALSE(running) << "the benchmark did not end";
}

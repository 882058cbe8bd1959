#include "demo/DemoApplication.h"

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>

#include "benchmark/BenchmarkRun.h"
#include "demo/ExtendedCatalogue.h"
#include "demo/ParameterPass.h"
#include "demo/UserBuildings.h"
#include "input/InputDispatcher.h"
#include "viewer/ViewerFrameListener.h"

namespace {
std::vector<MaterialEntry> materialRows(bool extendedCatalogue)
{
    std::vector<MaterialEntry> rows = materialCatalogueRows();
    if (extendedCatalogue) {
        for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
            rows.push_back({row.materialName, row.description});
    }
    return rows;
}

std::vector<MeshEntry> meshRows(const std::vector<ImportedBuilding>& buildings)
{
    std::vector<MeshEntry> rows = meshCatalogueRows();
    for (const MeshEntry& row : userBuildingRows(buildings))
        rows.push_back(row);
    return rows;
}

bool heldDown(OIS::KeyCode key)
{
    return InputDispatcher::getSingleton()->isKeyDown(key);
}
}

DemoApplication::DemoApplication(bool extendedCatalogue, std::vector<ImportedBuilding> buildings)
    : grid(meshRows(buildings), materialRows(extendedCatalogue)), benchmark(nullptr), infoPage(0),
      userBuildings(std::move(buildings)), scheduledBenchmarkDelay(0), quitAfterBenchmark(false)
{
}

DemoApplication::~DemoApplication()
{
    // The benchmark goes first so its abort note is logged while grid and engine exist.
    delete benchmark;
    benchmark = nullptr;
    grid.destroyGrid();
    // The dispatcher needs the engine root to be made; when the root never came to
    // be, there is no dispatcher and nothing to remove.
    if (root || InputDispatcher::exists())
        InputDispatcher::getSingleton()->removeKeyListener(this);
}

void DemoApplication::selectMaterial(int index)
{
    grid.selectMaterial(index);
    parameters.reset();
    parameters.usePass(findParameterPass(grid.currentMaterialEntry().materialName));
}

void DemoApplication::cycleMaterial(bool forward)
{
    if (!grid.meshUsesMaterials(grid.currentMesh))
        return;
    selectMaterial(grid.nextMaterial(forward));
}

void DemoApplication::uploadShaderParameters()
{
    parameters.upload();
}

void DemoApplication::registerFrameListeners()
{
    ApplicationShell::registerFrameListeners();
    addFrameListener(this);
}

void DemoApplication::buildScene()
{
    InputDispatcher::getSingleton()->addKeyListener(this);
    createUserBuildingMeshes(userBuildings);
    // The engine holds them now.
    for (ImportedBuilding& building : userBuildings)
        building.geometry = BuildingGeometry();
    grid.placeIn(sceneManager);
    grid.buildGrid();
    parameters.usePass(findParameterPass(grid.currentMaterialEntry().materialName));
    Ogre::Overlay* hud = Ogre::OverlayManager::getSingleton().getByName("HUD");
    // Without the information overlay the demo cannot show what it is doing: say so
    // plainly rather than fail later on a null overlay.
    if (!hud)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Overlay 'HUD' was not found in the resources",
                    "DemoApplication::buildScene");
    hud->show();
    refreshOverlay();
}

bool DemoApplication::frameStarted(const Ogre::FrameEvent& event)
{
    const float dt = event.timeSinceLastFrame;
    if (scheduledBenchmark && !benchmark) {
        scheduledBenchmarkDelay -= dt;
        if (scheduledBenchmarkDelay <= 0) {
            benchmark = new BenchmarkRun(this, camera, *scheduledBenchmark);
            scheduledBenchmark.reset();
            quitAfterBenchmark = true;
        }
    }
    if (benchmark) {
        stepBenchmark(dt);
        uploadShaderParameters();
        return true;
    }
    if (grid.meshUsesMaterials(grid.currentMesh))
        parameters.processHeldKeys(heldDown, dt);
    grid.turnWithHeldKeys(heldDown, dt);
    const MeshEntry& mesh = grid.currentMeshEntry();
    cameraMode.updateOrbitCamera(camera, dt, mesh.target, mesh.orbitRadius);
    refreshOverlay();
    uploadShaderParameters();
    return true;
}

void DemoApplication::stepBenchmark(float dt)
{
    benchmark->update(dt);
    if (!benchmark->isFinished())
        return;
    delete benchmark;
    benchmark = nullptr;
    if (quitAfterBenchmark)
        ViewerFrameListener::requestStop();
}

void DemoApplication::keyPressed(const OIS::KeyEvent& event)
{
    switch (event.key) {
    case OIS::KC_V:
        grid.changeGridSize(-1);
        break;
    case OIS::KC_B:
        grid.changeGridSize(1);
        break;
    case OIS::KC_N:
        grid.cycleMesh(false);
        break;
    case OIS::KC_M:
        grid.cycleMesh(true);
        break;
    case OIS::KC_COMMA:
        cycleMaterial(false);
        break;
    case OIS::KC_PERIOD:
        cycleMaterial(true);
        break;
    case OIS::KC_F1:
        infoPage = (infoPage + 1) % 3;
        break;
    case OIS::KC_F5:
        if (!benchmark)
            benchmark = new BenchmarkRun(this, camera);
        break;
    default:
        break;
    }

    cameraMode.followKey(event.key);
}

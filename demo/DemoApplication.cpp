/*
 * Runs the demo: it joins the mesh and material rows, sets up the scene and then works from the
 * engine's frame callbacks and the dispatcher's key presses. A frame either steps a running
 * benchmark or applies held keys, wheel and orbit to the user's view, and both ways upload the
 * shader parameters before the frame is drawn. Key presses are looked up in the key table and
 * become commands for the grid, the camera mode, the page, the panel or the benchmark. A run
 * started with the panel shown saves the user's scene, and endBenchmark puts it back.
 */
#include "demo/DemoApplication.h"

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "benchmark/BenchmarkRun.h"
#include "demo/DemoKeys.h"
#include "common/ExtendedCatalogue.h"
#include "common/LiveParameters.h"
#include "common/ParameterPass.h"
#include "model/UserBuildings.h"
#include "rooms/UserRooms.h"
#include "input/InputDispatcher.h"
#include "viewer/ViewerFrameListener.h"
#include "viewer/ViewerKeys.h"

namespace {
// The order of the groups fixes each material's index. A room set without the extended catalogue
// adds no rows, because the comparison rows are copies of extended forms.
std::vector<MaterialEntry> materialRows(bool extendedCatalogue, bool roomSet)
{
    std::vector<MaterialEntry> rows = materialCatalogueRows();
    if (extendedCatalogue) {
        for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
            rows.push_back({row.materialName, row.description});
        for (const MaterialEntry& row : followingFacadeMaterialRows())
            rows.push_back(row);
    }
    if (extendedCatalogue && roomSet) {
        for (const MaterialEntry& row : generatedRoomsMaterialRows())
            rows.push_back(row);
    }
    return rows;
}

// The catalogue's meshes, the extended buildings, then the user's own buildings last.
std::vector<MeshEntry> meshRows(bool extendedCatalogue, const std::vector<ImportedBuilding>& buildings)
{
    std::vector<MeshEntry> rows = meshCatalogueRows();
    if (extendedCatalogue) {
        for (const MeshEntry& row : extendedMeshCatalogueRows())
            rows.push_back(row);
    }
    for (const MeshEntry& row : userBuildingRows(buildings))
        rows.push_back(row);
    return rows;
}

bool heldDown(OIS::KeyCode key)
{
    return InputDispatcher::getSingleton()->isKeyDown(key);
}

// Asks the key table instead of naming a key, so binding the panel command to another key there is
// enough.
bool opensPanel(OIS::KeyCode key)
{
    for (const KeyBinding& row : demoKeyBindings()) {
        if (row.key == key && row.command == demoCommand::panel)
            return true;
    }
    return false;
}
}

// The grid is declared before userBuildings and so is initialised first, while the buildings
// parameter is still full. Declared after it, the grid would get its rows from a vector already
// moved away.
DemoApplication::DemoApplication(bool extendedCatalogue, std::vector<ImportedBuilding> buildings,
                                 std::optional<std::string> roomSetFolder)
    : grid(meshRows(extendedCatalogue, buildings), materialRows(extendedCatalogue, roomSetFolder.has_value())),
      infoPage(0), panel(opensPanel), userBuildings(std::move(buildings)), roomSetFolder(std::move(roomSetFolder)),
      scheduledBenchmarkDelay(0), quitAfterBenchmark(false)
{
}

// This body runs before the members and the base class are destroyed, so the order written here
// decides what goes first, not the order of declaration.
DemoApplication::~DemoApplication()
{
    // The benchmark goes first so its abort note is logged while grid and engine exist.
    benchmark.reset();
    panel.release();
    grid.destroyGrid();
    // The dispatcher needs the engine root to be made; when the root never came to
    // be, there is no dispatcher and nothing to remove.
    if (root || InputDispatcher::exists())
        InputDispatcher::getSingleton()->removeKeyListener(this);
}

void DemoApplication::selectMaterial(int index)
{
    // The grid switches first, because the pass is looked up by the name of the grid's current
    // entry.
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
    // The mesh rows already name these buildings, so their meshes are made before any grid is
    // built from the rows.
    createUserBuildingMeshes(userBuildings);
    // The engine holds them now.
    for (ImportedBuilding& building : userBuildings)
        building.geometry = BuildingGeometry();
    if (roomSetFolder)
        roomSetText = useUserRooms(*roomSetFolder, std::cerr);
    grid.placeIn(sceneManager);
    panel.placeOver(sceneManager);
    grid.buildGrid();
    // The first material is shown without going through selectMaterial, so its pass has to be
    // found here.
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
    drawPanel(dt);
    // At 60 frames a second a delay of 3 runs out after about 180 frames. A delay of 0 passes the
    // test below on the first frame, whatever that frame's length.
    if (scheduledBenchmark && !benchmark) {
        scheduledBenchmarkDelay -= dt;
        if (scheduledBenchmarkDelay <= 0) {
            // A paired run starts before the first frame: it has no settle.
            if (firstFrameShown)
                startUpParts.mark("settle");
            benchmark = std::make_unique<BenchmarkRun>(this, camera, *scheduledBenchmark);
            scheduledBenchmark.reset();
            // Takes over from the schedule just cleared: frameEnded looks at both to know that a
            // run from the command line will log the start-up line itself.
            quitAfterBenchmark = true;
            // A paired run's warm-up draws each phase in one frame: the first in this one, so
            // its first step is the next frame's. A run of rounds takes this frame's time.
            if (benchmark->isPaired()) {
                uploadShaderParameters();
                return true;
            }
        }
    }
    if (benchmark) {
        stepBenchmark(dt);
        // The step above may have ended the run and cleared the pointer, so it is tested again
        // before use.
        if (quitAfterBenchmark && benchmark && !benchmark->isWarmingUp() && !startUpLogged) {
            if (benchmark->isPaired())
                startUpParts.mark("warm-up");
            logStartUp();
        }
        uploadShaderParameters();
        return true;
    }
    if (grid.meshUsesMaterials(grid.currentMesh))
        parameters.processHeldKeys(heldDown, dt);
    for (const KeyCommand& command : heldDemoCommands()) {
        if (anyKeyDown(command, heldDown))
            runHeldKeyCommand(command.command, dt);
    }
    const MeshEntry& mesh = grid.currentMeshEntry();
    // The wheel comes before the orbit, so a new distance or a change of mesh moves the camera in
    // this same frame, and the overlay is refreshed after both.
    moveCameraByWheel(mesh.orbitRadius);
    cameraMode.updateOrbitCamera(camera, dt, mesh.target, mesh.orbitRadius);
    refreshOverlay();
    // Last, so that values changed by the held keys above reach the frame about to be drawn.
    uploadShaderParameters();
    return true;
}

bool DemoApplication::frameEnded(const Ogre::FrameEvent&)
{
    if (!firstFrameShown) {
        firstFrameShown = true;
        startUpParts.mark("first frame");
        // A benchmark asked for on the command line logs it as its first block begins.
        if (!scheduledBenchmark && !quitAfterBenchmark)
            logStartUp();
    }
    return true;
}

void DemoApplication::logStartUp()
{
    // Both frame callbacks can get here, and the flag keeps the log to one line.
    if (startUpLogged)
        return;
    startUpLogged = true;
    Ogre::LogManager::getSingleton().logMessage(startUpParts.line());
}

void DemoApplication::beginBenchmark(const std::optional<BenchmarkSchedule>& schedule)
{
    // A second start is ignored. Otherwise the scene saved for the user would be overwritten with
    // one the benchmark had set.
    if (benchmark)
        return;
    // The values must keep the order of UserScene's members: the first four are all ints, so
    // swapping two would still compile. With the panel hidden nothing is saved, and endBenchmark
    // then restores nothing.
    if (panel.isShown())
        sceneBeforeBenchmark = UserScene{grid.currentMesh, grid.currentMaterial, grid.gridSize, cameraMode.freeCamera,
                                         parameters.values(), camera->getPosition(), camera->getOrientation()};
    panel.fields.lastRun.clear();
    panel.fields.lastRunStopped = false;
    benchmark = schedule ? std::make_unique<BenchmarkRun>(this, camera, *schedule)
                         : std::make_unique<BenchmarkRun>(this, camera);
}

// The mesh is compared before the wheel is read, so a change of mesh resets the distance even when
// the wheel is at rest. orbitMesh starts at -1, which makes the first call set it.
void DemoApplication::moveCameraByWheel(float orbitRadius)
{
    // Each mesh's orbit starts at its own radius.
    if (grid.currentMesh != orbitMesh) {
        orbitMesh = grid.currentMesh;
        cameraMode.distance = 1;
    }
    const float notches = panel.takeSceneWheel();
    if (notches == 0)
        return;
    // With an orbit radius of 10, two notches move the free camera 2 units forwards, along its own
    // negative z. On the orbit one notch takes the distance from 1 to 0.85, and ten would give
    // about 0.197, which is held at 0.2.
    if (cameraMode.freeCamera)
        camera->moveRelative(Ogre::Vector3(0, 0, -0.1f * orbitRadius * notches));
    else
        cameraMode.distance = std::clamp(cameraMode.distance * std::pow(0.85f, notches), 0.2f, 5.0f);
}

void DemoApplication::stepBenchmark(float dt)
{
    benchmark->update(dt);
    if (benchmark->isFinished())
        endBenchmark();
}

void DemoApplication::stopBenchmark()
{
    if (!benchmark)
        return;
    // Tells the panel that the results are from a run cut short. The next beginBenchmark clears
    // it.
    panel.fields.lastRunStopped = true;
    endBenchmark();
}

void DemoApplication::endBenchmark()
{
    // The phases are taken from the run before it is released below.
    panel.fields.lastRun = benchmark->measuredPhases();
    panel.fields.lastRunTable = makePhaseTable(benchmarkMeshes(), materialNames(), buildingMaterialNames());
    benchmark.reset();
    if (sceneBeforeBenchmark) {
        const UserScene& user = *sceneBeforeBenchmark;
        grid.selectMesh(user.mesh);
        // This resets the parameters, so the saved values go in after it. The other way round they
        // would be lost.
        selectMaterial(user.material);
        grid.setGridSize(user.gridSize);
        const std::vector<LiveParameter>& rows = liveParameterRows();
        // Saved values and live parameter rows are matched by position, and the loop ends with the
        // shorter of the two lists.
        for (size_t i = 0; i < rows.size() && i < user.parameters.size(); ++i)
            parameters.setVector(rows[i].uniform, user.parameters[i]);
        cameraMode.freeCamera = user.freeCamera;
        // This placement lasts only with the free camera. In the automatic mode the next orbit
        // step puts the camera back on its circle.
        camera->setPosition(user.cameraPosition);
        camera->setOrientation(user.cameraOrientation);
        // Cleared so that a later run begun with the panel hidden does not bring back this older
        // scene.
        sceneBeforeBenchmark.reset();
    }
    if (quitAfterBenchmark)
        ViewerFrameListener::requestStop();
}

void DemoApplication::keyPressed(const OIS::KeyEvent& event)
{
    // The mode is read once, so C in one mode does not also run the other mode's C.
    const KeyContext cameraContext = cameraMode.freeCamera == 1 ? KeyContext::freeCamera : KeyContext::orbitCamera;
    // The loop does not stop at the first match, so each row that fits the key and the mode runs.
    // Rows with the held trigger are left to frameStarted.
    for (const KeyBinding& row : demoKeyBindings()) {
        if (row.key == event.key && row.trigger == KeyTrigger::pressed &&
            (row.context == KeyContext::demo || row.context == cameraContext))
            runKeyCommand(row.command);
    }
    // Flying or turning the camera takes it off the orbit.
    if (cameraContext == KeyContext::orbitCamera && viewerMovesCameraWith(event.key))
        cameraMode.freeCamera = 1;
}

// Commands are compared by name down one chain, and a name not found there does nothing. The page
// goes 0, 1, 2 and back to 0. The panel command is written with its namespace because the member
// called panel would hide the short name.
void DemoApplication::runKeyCommand(const std::string& command)
{
    using namespace demoCommand;
    if (command == smallerGrid)
        grid.changeGridSize(-1);
    else if (command == largerGrid)
        grid.changeGridSize(1);
    else if (command == previousMesh)
        grid.cycleMesh(false);
    else if (command == nextMesh)
        grid.cycleMesh(true);
    else if (command == previousMaterial)
        cycleMaterial(false);
    else if (command == nextMaterial)
        cycleMaterial(true);
    else if (command == informationPage)
        infoPage = (infoPage + 1) % 3;
    else if (command == startBenchmark && !benchmark)
        beginBenchmark(std::nullopt);
    // With the panel hidden F5 leaves a running benchmark alone; with it shown it stops it.
    else if (command == startBenchmark && panel.isShown())
        stopBenchmark();
    else if (command == freeCamera)
        cameraMode.freeCamera = 1;
    else if (command == automaticCamera)
        cameraMode.freeCamera = 0;
    else if (command == demoCommand::panel)
        panel.toggle();
}

// Scaling by dt ties the turn to the time held and not to the frame rate: 60 frames of 1/60 second
// turn the grid as far as 30 frames of 1/30.
void DemoApplication::runHeldKeyCommand(const std::string& command, float dt)
{
    using namespace demoCommand;
    if (command == turnGridLeft)
        grid.rotateGrid(gridTurnDegreesPerSecond * dt);
    else if (command == turnGridRight)
        grid.rotateGrid(-gridTurnDegreesPerSecond * dt);
}

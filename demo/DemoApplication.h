#pragma once

#include <Ogre.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationShell.h"
#include "benchmark/BenchmarkSchedule.h"
#include "benchmark/BenchmarkStage.h"
#include "demo/CameraMode.h"
#include "demo/GridSelection.h"
#include "demo/Panel.h"
#include "demo/ShaderParameterSet.h"
#include "model/BuildingModel.h"
#include "input/KeyCommandListener.h"

class BenchmarkRun;

// The application proper: the catalogues' meshes and materials shown as an N x N grid,
// the live shader parameters, an information overlay and the benchmark. It puts its
// parts together: the grid, the parameters and the camera mode do the work.
class DemoApplication : public ApplicationShell,
                        public KeyCommandListener,
                        public Ogre::FrameListener,
                        public BenchmarkStage {
public:
    // With extendedCatalogue, the opt-in materials follow the catalogue's own; the user's
    // buildings follow the catalogue's meshes. A room set of the user's own (a folder) is read
    // with the scene; its forms are compared with copies that keep the program's rooms.
    explicit DemoApplication(bool extendedCatalogue = false, std::vector<ImportedBuilding> buildings = {},
                             std::optional<std::string> roomSetFolder = std::nullopt);
    ~DemoApplication() override;

    // A new material also resets the parameters and finds the pass that takes them.
    void selectMaterial(int index);
    // Only on a mesh that wears the catalogue's materials.
    void cycleMaterial(bool forward);
    void uploadShaderParameters();
    void refreshOverlay();

    // Frame update and key commands.
    void registerFrameListeners() override;
    void buildScene() override;
    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;
    void keyPressed(const OIS::KeyEvent& event) override;

    // The benchmark's view of the demo (benchmark/BenchmarkStage.h), by catalogue names.
    std::vector<BenchmarkMesh> benchmarkMeshes() const override;
    std::vector<std::string> materialNames() const override;
    std::vector<std::string> buildingMaterialNames() const override;
    int shownGridSize() const override;
    void setGridSize(int size) override;
    void selectMeshNamed(const std::string& meshFile) override;
    void selectMaterialNamed(const std::string& materialName) override;
    void setWallFrequencies(const Ogre::Vector3& frequencies) override;
    void setOverlayTexts(const std::string& first, const std::string& second) override;
    // A benchmark asked for on the command line: a run of rounds starts once the first
    // frames have settled, a paired run with the first frame (its warm-up draws each
    // phase once); the program ends when it has finished.
    void scheduleBenchmark(const BenchmarkSchedule& schedule);

    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    ViewerFrameListener* getViewerListener() const { return viewerListener; }

protected:
    // The parts, and the state that is the application's own. The test application
    // (tests/support/TestDemo.h) opens them to the tests; nothing else reaches them.
    GridSelection grid;
    ShaderParameterSet parameters;
    CameraMode cameraMode;
    std::unique_ptr<BenchmarkRun> benchmark; // while one runs
    int infoPage;
    Panel panel; // off until its key (demo/PanelWindow.cpp builds its window)

private:
    friend struct PanelWindow;
    void drawPanel(float dt);
    // A run started while the panel is shown: the user's scene comes back after it.
    void beginBenchmark(const std::optional<BenchmarkSchedule>& schedule);
    void stepBenchmark(float dt);
    // The wheel over the scene while the panel is shown: the orbit nearer or farther, the
    // free camera forwards or back.
    void moveCameraByWheel(float orbitRadius);
    // Ends the run as shutting down does (its finished phases kept, the rest logged as aborted).
    void stopBenchmark();
    void endBenchmark();
    // The actions of the demo's rows of the key table (demo/DemoKeys.cpp), by command.
    void runKeyCommand(const std::string& command);
    void runHeldKeyCommand(const std::string& command, float dt);

    // Read before the engine runs; their meshes are made with the scene.
    std::vector<ImportedBuilding> userBuildings;
    std::optional<std::string> roomSetFolder;
    std::string roomSetText; // what the information page says of it
    std::optional<BenchmarkSchedule> scheduledBenchmark;
    float scheduledBenchmarkDelay;
    bool quitAfterBenchmark;
    // The start-up line is logged once: after the first frame, or, with a benchmark
    // asked for on the command line, as its first counted block begins.
    bool firstFrameShown = false;
    bool startUpLogged = false;
    void logStartUp();
    // What the user had on screen when the panel started a run.
    struct UserScene {
        int mesh, material, gridSize, freeCamera;
        std::vector<Ogre::Vector3> parameters;
        Ogre::Vector3 cameraPosition;
        Ogre::Quaternion cameraOrientation;
    };
    std::optional<UserScene> sceneBeforeBenchmark;
    int orbitMesh = -1; // the mesh the orbit's distance was set for
};

#pragma once

#include <Ogre.h>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationShell.h"
#include "benchmark/BenchmarkOptions.h"
#include "benchmark/BenchmarkStage.h"
#include "demo/CameraMode.h"
#include "demo/Catalogues.h"
#include "demo/GridSelection.h"
#include "demo/ShaderParameterSet.h"
#include "input/KeyCommandListener.h"

class BenchmarkRun;

// The application proper: six meshes and twenty-nine materials shown as an N x N
// grid, four live shader parameters, an information overlay and the benchmark.
class DemoApplication : public ApplicationShell,
                        public KeyCommandListener,
                        public Ogre::FrameListener,
                        public BenchmarkStage {
public:
    // With the extended catalogue, the opt-in materials follow the twenty-nine.
    explicit DemoApplication(bool extendedCatalogue = false);
    ~DemoApplication() override;

    // Catalogue queries.
    int meshCount() const;
    int materialCount() const;
    std::string currentMaterialName() const;
    void addMaterial(const std::string& materialName, const std::string& description);

    // Object grid and selection.
    bool meshUsesMaterials(int index) const;
    void buildGrid();
    void destroyGrid();
    void applyMaterial();
    void selectMesh(int index);
    void selectMaterial(int index);
    void cycleMesh(bool forward);
    void cycleMaterial(bool forward);
    void setGridSize(int size);
    void changeGridSize(int delta);
    void rotateGrid(float degrees);

    // Shader parameters.
    Ogre::Pass* getParameterPass() const;
    bool declaresParameter(const std::string& name) const;
    void uploadShaderParameters();
    void processHeldKeys(float dt);
    void setWallFrequencies(const Ogre::Vector3& frequencies);

    // Frame update, key commands and camera modes.
    void registerFrameListeners() override;
    void buildScene() override;
    bool frameStarted(const Ogre::FrameEvent& event) override;
    void keyPressed(const OIS::KeyEvent& event) override;
    void updateOrbitCamera(float dt);

    // Information overlay.
    void refreshOverlay();
    void setOverlayTexts(const std::string& first, const std::string& second);
    void writeStartPage(std::ostream& first) const;
    void writeDetailPage(std::ostream& first, std::ostream& second) const;

    // The benchmark's view of the demo (benchmark/BenchmarkStage.h), by catalogue names.
    std::vector<std::string> meshFiles() const override;
    std::vector<std::string> materialNames() const override;
    int shownGridSize() const override;
    void selectMeshNamed(const std::string& meshFile) override;
    void selectMaterialNamed(const std::string& materialName) override;
    // A benchmark asked for on the command line: it starts once the first frames have
    // settled, and the program ends when it has finished.
    void scheduleBenchmark(const BenchmarkSchedule& schedule);

    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    ViewerFrameListener* getViewerListener() const { return viewerListener; }

    // State, read and written directly by the operations above and by tests.
    std::vector<MeshEntry> meshCatalogue;
    std::vector<MaterialEntry> materialCatalogue;
    GridSelection grid;
    ShaderParameterSet parameters;
    CameraMode cameraMode;
    BenchmarkRun* benchmark;
    int infoPage;
    std::optional<BenchmarkSchedule> scheduledBenchmark;
    float scheduledBenchmarkDelay;
    bool quitAfterBenchmark;
};

// Capitals for the marked entries of the overlay's lists: a-z only, every other byte kept.
std::string toUpperAscii(std::string s);

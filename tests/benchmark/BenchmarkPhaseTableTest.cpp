/*
 * Walks one complete benchmark run and compares selected phases with a table of the scene, results
 * row, progress text and camera each should have. The table test first gives the demo a material
 * and wall frequencies of its own, then starts the run and moves forward from case to case with
 * frames of 6 s. It goes on through the finishing frame and the one after it, to see what the run
 * leaves in place and what it takes away. A second test looks at the progress text alone, within a
 * phase and across the first change of phase.
 */
#include <gtest/gtest.h>
#include <iterator>

#include "BenchmarkDriving.h"
#include "CatalogueRows.h"
#include "benchmark/BenchmarkRun.h"

namespace {
// A real catalogue index, since it is selected before the run and then expected in the phases that
// choose no material.
const int unchangedMaterial = 7;
// Three different values, none of them a default, so that a reset or a mix-up of the components
// would show.
const Ogre::Vector3 unchangedFrequencies(4, 5, 6);
const Ogre::Vector3 defaultFrequencies(2.99f, 7.99f, 2.99f);

// What one phase should look like once it has started. The row repeats some of the other fields in
// text form and has to agree with them: a grid size of 25 means 25 * 25 = 625 instances in the row
// of phase 49.
struct PhaseCase {
    int phase;
    // Buildings along one side of the square grid; the scene holds the square of this number.
    int gridSize;
    int mesh;
    int material;      // unchangedMaterial: phases 0 to 49 select none
    // A single value, expected in all three components of wallFrequencies.
    float frequency;   // 0: the frequencies are not set by the phase
    // True where the camera circles the buildings, false where it follows the straight path.
    bool orbit;
    const char* description;
    const char* row;
};

// Frequencies and material set before F5 show which phases leave them alone.
const PhaseCase phaseCases[] = {
    {0, 1, 4, unchangedMaterial, 0, false, "polygonized interiors versus Vantorelled interiors",
     "polygonized versus Vantorelled\tpolygonized\t1\t"},
    {1, 1, 5, unchangedMaterial, 0, false, "polygonized interiors versus Vantorelled interiors",
     "polygonized versus Vantorelled\tVT\t1\t"},
    {2, 2, 4, unchangedMaterial, 0, false, "polygonized interiors versus Vantorelled interiors",
     "polygonized versus Vantorelled\tpolygonized\t4\t"},
    {49, 25, 5, unchangedMaterial, 0, false, "polygonized interiors versus Vantorelled interiors",
     "polygonized versus Vantorelled\tVT\t625\t"},
    {50, 1, 0, 15, 10, false, "number of walls in the interior, with textures",
     "Frequency of the interior walls (with textures)\t10\t1\t"},
    {69, 1, 0, 15, 200, false, "number of walls in the interior, with textures",
     "Frequency of the interior walls (with textures)\t200\t1\t"},
    {70, 1, 0, 6, 10, false, "number of walls in the interior, without textures",
     "Frequency of the interior walls (without textures)\t10\t1\t"},
    {89, 1, 0, 6, 200, false, "number of walls in the interior, without textures",
     "Frequency of the interior walls (without textures)\t200\t1\t"},
    {90, 1, 3, 13, 0, true, "early z out on and off", "Early z out\tEarly z-out off\t1\t"},
    {91, 1, 3, 16, 0, true, "early z out on and off", "Early z out\tEarly z-out on\t1\t"},
    {92, 1, 0, 0, 0, false, "Vantorel with different materials", "Different materials\tVT_Ceiling\t1\t"},
    {120, 1, 0, 28, 0, false, "Vantorel with different materials",
     "Different materials\tVT_DiffuseCube_FullyTexturedRooms_DisplacedWalls\t1\t"},
};

void expectVector(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    // The tolerance allows for float rounding in the camera's position and in its normalised
    // direction.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void expectCameraAt(Ogre::Camera* camera, const Ogre::Vector3& position, const Ogre::Vector3& target)
{
    expectVector(camera->getPosition(), position);
    // Only the direction towards the target is compared, so the distance to it plays no part.
    expectVector(camera->getDirection(), (target - position).normalisedCopy());
}

void expectScene(const TestDemo& demo, const PhaseCase& c)
{
    EXPECT_EQ(demo.grid.gridSize, c.gridSize);
    EXPECT_EQ(demo.grid.currentMesh, c.mesh);
    EXPECT_EQ(demo.grid.currentMaterial, c.material);
    // Fatal, because the checks below read the entities, the first one by index. It leaves only
    // this helper, and the caller goes on with its own checks.
    ASSERT_EQ(demo.grid.gridEntities.size(), size_t(c.gridSize * c.gridSize));
    for (Ogre::Entity* entity : demo.grid.gridEntities)
        EXPECT_EQ(entity->getMesh()->getName(), demo.grid.meshCatalogue[c.mesh].meshFile);
    // The material name is compared only for meshes that take their material from the catalogue;
    // for the others currentMaterial is just the remembered selection.
    if (demo.grid.meshUsesMaterials(c.mesh))
        EXPECT_EQ(demo.grid.gridEntities[0]->getSubEntity(0)->getMaterialName(),
                  demo.grid.materialCatalogue[c.material].materialName);

    // selectMaterial resets the frequencies, so every phase from 50 on that sets none
    // shows the defaults.
    const Ogre::Vector3 frequencies = c.frequency > 0 ? Ogre::Vector3(c.frequency)
                                      : c.phase < 50 ? unchangedFrequencies
                                                     : defaultFrequencies;
    expectVector(demo.parameters.vector("wallFrequencies"), frequencies);
}
}

TEST(BenchmarkPhaseTable, EachPhaseSetsUpItsSceneRowProgressAndCamera)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    demo.selectMaterial(unchangedMaterial);
    // Has to follow selectMaterial, which resets the frequencies. In the other order phases 0 to
    // 49 would show the defaults instead of (4, 5, 6).
    demo.setWallFrequencies(unchangedFrequencies);
    startBenchmark(demo);
    const int phases = expectedPhaseCount();
    ASSERT_EQ(demo.benchmark->getPhaseCount(), phases);

    // The cases must stay in ascending order of phase, because advanceToPhase cannot go back. One
    // out of order would fail the check of getPhase below.
    for (const PhaseCase& c : phaseCases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase));
        advanceToPhase(demo, c.phase);
        ASSERT_NE(demo.benchmark, nullptr);
        ASSERT_EQ(demo.benchmark->getPhase(), c.phase);

        expectScene(demo, c);
        EXPECT_EQ(demo.benchmark->isOnOrbitPath(), c.orbit);
        EXPECT_EQ(openRow(demo.benchmark->resultsText()), c.row);

        const std::string caption = overlayCaption("HUD/Materials");
        // Phases count from 1 in the text and from 0 in the code, and each takes 6 s. Phase 50
        // therefore reads "phase 51" with 300s elapsed.
        const std::string progress = "Progress: phase " + std::to_string(c.phase + 1) + " of " +
                                     std::to_string(phases) + " (" + std::to_string(6 * c.phase) + "s of " +
                                     std::to_string(6 * phases) + "s elapsed)";
        EXPECT_EQ(caption, "Vantorel version 10\nRunning benchmark\n" + progress + "\nCurrently testing: " +
                               c.description);
        EXPECT_EQ(overlayCaption("HUD/Buttons"), "");

        // Phase 0 starts in the F5 frame, before any update has placed the camera.
        if (c.phase == 0)
            continue;
        // The 6 s frames end each phase exactly, so the new one stands at time 0 and the camera at
        // the start of its path. On the orbit that is z = 22.1 - 15.5 = 6.6, looking at the
        // centre; on the straight path the view goes along (1, 0, -1).
        if (c.orbit)
            expectCameraAt(demo.getCamera(), Ogre::Vector3(15.5f, 0.5f, 6.6f), Ogre::Vector3(15.5f, 0.5f, -15.5f));
        else
            expectCameraAt(demo.getCamera(), Ogre::Vector3(-0.2f, 0.5f, 0.1f), Ogre::Vector3(0.8f, 0.5f, -0.9f));
    }

    // The finishing frame: the run is gone in the same frame, its last text stays for
    // that frame, the scene and camera stay as the last phase left them.
    advanceToPhase(demo, phases - 1);
    const PhaseCase& last = phaseCases[std::size(phaseCases) - 1];
    // Taken before the finishing frame, so the comparison holds whatever the last phase of the run
    // is.
    const int lastMesh = demo.grid.currentMesh;
    const int lastMaterial = demo.grid.currentMaterial;
    const int lastGridSize = demo.grid.gridSize;
    ASSERT_TRUE(demo.renderFrame(6.0f));
    EXPECT_EQ(demo.benchmark, nullptr);
    // The finishing text counts one past the end and has no description: a run of 121 phases would
    // read "phase 122 of 121 (726s of 726s elapsed)".
    EXPECT_EQ(overlayCaption("HUD/Materials"),
              "Vantorel version 10\nRunning benchmark\nProgress: phase " + std::to_string(phases + 1) + " of " +
                  std::to_string(phases) + " (" + std::to_string(6 * phases) + "s of " + std::to_string(6 * phases) +
                  "s elapsed)\nCurrently testing: ");
    // The scene can be compared in full only if the last case of the table is also the last phase
    // of the run.
    if (last.phase == phases - 1)
        expectScene(demo, last);
    EXPECT_EQ(demo.grid.currentMesh, lastMesh);
    EXPECT_EQ(demo.grid.currentMaterial, lastMaterial);
    EXPECT_EQ(demo.grid.gridSize, lastGridSize);
    expectCameraAt(demo.getCamera(), Ogre::Vector3(-0.2f, 0.5f, 0.1f), Ogre::Vector3(0.8f, 0.5f, -0.9f));

    // With the run gone, the next frame writes the overlay's usual text over the benchmark's.
    ASSERT_TRUE(demo.renderFrame(0.1f));
    EXPECT_EQ(overlayCaption("HUD/Materials").find("Running benchmark"), std::string::npos);
}

TEST(BenchmarkPhaseTable, ProgressTextOfTheFirstTwoPhases)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    startBenchmark(demo);
    EXPECT_EQ(overlayCaption("HUD/Materials"),
              "Vantorel version 10\nRunning benchmark\nProgress: phase 1 of " + std::to_string(expectedPhaseCount()) +
                  " (0s of " + std::to_string(6 * expectedPhaseCount()) +
                  "s elapsed)\nCurrently testing: polygonized interiors versus Vantorelled interiors");
    // Seconds are those of the phase start: they stand still within a phase.
    ASSERT_TRUE(demo.renderFrame(2.5f));
    EXPECT_NE(overlayCaption("HUD/Materials").find("(0s of " + std::to_string(6 * expectedPhaseCount()) + "s elapsed)"),
              std::string::npos);

    // 2.5 s and 3.5 s make exactly 6 s, which ends phase 0 and moves the elapsed time on in one
    // step.
    ASSERT_TRUE(demo.renderFrame(3.5f));
    EXPECT_EQ(overlayCaption("HUD/Materials"),
              "Vantorel version 10\nRunning benchmark\nProgress: phase 2 of " + std::to_string(expectedPhaseCount()) +
                  " (6s of " + std::to_string(6 * expectedPhaseCount()) +
                  "s elapsed)\nCurrently testing: polygonized interiors versus Vantorelled interiors");
}

/*
 * Drives the started application with single key presses and frames of chosen length, then
 * compares its state or its real camera with the expected result. A press takes effect when a
 * frame is rendered, so each step is a tap followed by renderFrame. The camera tests compute the
 * orbit independently from the mesh row and the elapsed time. That time advances only in the
 * automatic mode and survives both a change of mesh and a stay in the free mode.
 */
#include <cmath>
#include <vector>

#include "CatalogueRows.h"
#include "CoreTestDemo.h"

// Single key presses through the test keyboard, and the two camera modes on the real camera.

namespace {
using KeyCommands = StartedDemo;
using CameraModes = StartedDemo;

// The values a key command may change. The case tables fill it by position: grid size, mesh,
// material, page, camera mode.
struct State {
    int gridSize;
    int mesh;
    int material;
    int page;
    int freeCamera;
};

bool operator==(const State& a, const State& b)
{
    return a.gridSize == b.gridSize && a.mesh == b.mesh && a.material == b.material && a.page == b.page &&
           a.freeCamera == b.freeCamera;
}

// Lets GoogleTest print a readable state on a mismatch instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const State& s)
{
    return out << "{size " << s.gridSize << ", mesh " << s.mesh << ", material " << s.material << ", page " << s.page
               << ", free " << s.freeCamera << "}";
}

State stateOf(const TestDemo& demo)
{
    return {demo.grid.gridSize, demo.grid.currentMesh, demo.grid.currentMaterial, demo.infoPage,
            demo.cameraMode.freeCamera};
}

// Where the orbit puts the camera after t seconds around a mesh of the catalogue.
Ogre::Vector3 orbitPosition(int mesh, float t)
{
    // The angles are in radians, so one turn takes 2 * pi / 0.25, about 25 seconds, while the
    // height swings by a quarter of the radius at its own slower rate. At t = 0 the offset from
    // the target is (0, r / 4, r).
    const Ogre::Vector3 c = meshRows[mesh].target;
    const float r = meshRows[mesh].orbitRadius;
    return {c.x + r * std::sin(0.25f * t), c.y + r * 0.25f * std::cos(0.11f * t), c.z + r * std::cos(0.25f * t)};
}

// Checks the position and the view direction, each component within 1e-4. The direction is
// compared as a unit vector, since the distance to the target says nothing about where the camera
// looks.
void expectOnOrbit(Ogre::Camera* camera, int mesh, float t)
{
    const Ogre::Vector3 expected = orbitPosition(mesh, t);
    EXPECT_TRUE(camera->getPosition().positionEquals(expected, 1e-4f))
        << camera->getPosition() << " instead of " << expected;
    const Ogre::Vector3 towardsTarget = (meshRows[mesh].target - expected).normalisedCopy();
    EXPECT_TRUE(camera->getDirection().positionEquals(towardsTarget, 1e-4f))
        << camera->getDirection() << " instead of " << towardsTarget;
}
}

TEST_F(KeyCommands, KeySequencesChangeTheState)
{
    using K = std::vector<OIS::KeyCode>;
    struct Case {
        const char* what;
        K keys;
        State expected;
    };
    const K everyMovementKey = {OIS::KC_W,  OIS::KC_A,    OIS::KC_S,    OIS::KC_D,    OIS::KC_UP,
                                OIS::KC_DOWN, OIS::KC_LEFT, OIS::KC_RIGHT, OIS::KC_PGUP, OIS::KC_PGDOWN};
    // C switches to the free mode first, so the movement keys that follow must leave the mode at 1
    // and not toggle it back.
    K freeThenMovement = {OIS::KC_C};
    freeThenMovement.insert(freeThenMovement.end(), everyMovementKey.begin(), everyMovementKey.end());
    // The expected states follow from the start state {1, 0, 19, 0, 0}. N steps back from mesh 0
    // to 5, and V stops at grid size 1. The wrap case presses period once per row from 19 to the
    // end: with 40 rows that is 21 presses, and 19 + 21 = 40 wraps to row 0.
    const Case cases[] = {
        {"nothing", {}, {1, 0, 19, 0, 0}},
        {"B B", {OIS::KC_B, OIS::KC_B}, {3, 0, 19, 0, 0}},
        {"B B V", {OIS::KC_B, OIS::KC_B, OIS::KC_V}, {2, 0, 19, 0, 0}},
        {"V at 1", {OIS::KC_V, OIS::KC_V}, {1, 0, 19, 0, 0}},
        {"M", {OIS::KC_M}, {1, 1, 19, 0, 0}},
        {"N wraps", {OIS::KC_N}, {1, 5, 19, 0, 0}},
        {"M six times wraps", K(6, OIS::KC_M), {1, 0, 19, 0, 0}},
        {"period", {OIS::KC_PERIOD}, {1, 0, 20, 0, 0}},
        {"comma", {OIS::KC_COMMA}, {1, 0, 18, 0, 0}},
        {"period past the last row wraps", K(std::size(materialRows) - 19, OIS::KC_PERIOD), {1, 0, 0, 0, 0}},
        {"period on the tall box does nothing", {OIS::KC_N, OIS::KC_PERIOD}, {1, 5, 19, 0, 0}},
        {"comma on the polygoned building does nothing", {OIS::KC_N, OIS::KC_N, OIS::KC_COMMA}, {1, 4, 19, 0, 0}},
        {"F1", {OIS::KC_F1}, {1, 0, 19, 1, 0}},
        {"F1 F1", {OIS::KC_F1, OIS::KC_F1}, {1, 0, 19, 2, 0}},
        {"F1 three times", K(3, OIS::KC_F1), {1, 0, 19, 0, 0}},
        {"W leaves the automatic camera", {OIS::KC_W}, {1, 0, 19, 0, 1}},
        {"W W stays free", {OIS::KC_W, OIS::KC_W}, {1, 0, 19, 0, 1}},
        {"C", {OIS::KC_C}, {1, 0, 19, 0, 1}},
        {"C C", {OIS::KC_C, OIS::KC_C}, {1, 0, 19, 0, 0}},
        {"W C", {OIS::KC_W, OIS::KC_C}, {1, 0, 19, 0, 0}},
        {"PgDn", {OIS::KC_PGDOWN}, {1, 0, 19, 0, 1}},
        {"Right", {OIS::KC_RIGHT}, {1, 0, 19, 0, 1}},
        {"every movement key in free mode", freeThenMovement, {1, 0, 19, 0, 1}},
        {"keys without a command", {OIS::KC_Q, OIS::KC_SPACE, OIS::KC_X, OIS::KC_F2, OIS::KC_E}, {1, 0, 19, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one started application, so the whole start state is restored before
        // each.
        demo.setGridSize(1);
        demo.grid.selectMesh(0);
        demo.selectMaterial(19);
        demo.infoPage = 0;
        demo.cameraMode.freeCamera = 0;
        for (OIS::KeyCode key : c.keys) {
            // Every key gets its own frame, so each command works on the state the previous one
            // left behind.
            demo.keyboard.tap(key);
            ASSERT_TRUE(demo.renderFrame(0.016f));
        }
        EXPECT_EQ(stateOf(demo), c.expected);
        // The scene must follow the number: the grid is square, so size 3 after two presses of B
        // needs 9 nodes.
        EXPECT_EQ(demo.grid.gridNodes.size(), size_t(c.expected.gridSize * c.expected.gridSize));
    }
}

TEST_F(KeyCommands, EachMovementKeyLeavesTheAutomaticCamera)
{
    for (OIS::KeyCode key : {OIS::KC_W, OIS::KC_A, OIS::KC_S, OIS::KC_D, OIS::KC_UP, OIS::KC_DOWN, OIS::KC_LEFT,
                             OIS::KC_RIGHT, OIS::KC_PGUP, OIS::KC_PGDOWN}) {
        SCOPED_TRACE(int(key));
        // The key before has already switched to the free mode; without this reset the later keys
        // would pass without doing anything.
        demo.cameraMode.freeCamera = 0;
        demo.keyboard.tap(key);
        demo.renderFrame(0.016f);
        EXPECT_EQ(demo.cameraMode.freeCamera, 1);
    }
}

TEST_F(KeyCommands, HeldKeysRepeatNoCommandAndReleasesDoNothing)
{
    // The key stays down for five frames, 1.25 seconds in all, yet the size goes from 1 to 2 only:
    // the press counts once, and neither holding nor releasing adds to it.
    demo.keyboard.press(OIS::KC_B);
    for (int frame = 0; frame < 5; ++frame)
        demo.renderFrame(0.25f);
    demo.keyboard.release(OIS::KC_B);
    demo.renderFrame(0.25f);
    EXPECT_EQ(demo.grid.gridSize, 2);
}

TEST_F(KeyCommands, F5StartsOneBenchmarkOnly)
{
    demo.keyboard.tap(OIS::KC_F5);
    demo.renderFrame(0.016f);
    // Kept only to compare addresses: the second F5 must leave the same run in place. The demo
    // still owns it.
    BenchmarkRun* running = demo.benchmark.get();
    ASSERT_NE(running, nullptr);
    demo.keyboard.tap(OIS::KC_F5);
    demo.renderFrame(0.016f);
    EXPECT_EQ(demo.benchmark.get(), running);

    // Key commands still act during the run.
    demo.keyboard.tap(OIS::KC_F1);
    demo.keyboard.tap(OIS::KC_C);
    // Both taps are queued before this one frame, and both commands must take effect in it.
    demo.renderFrame(0.016f);
    EXPECT_EQ(demo.infoPage, 1);
    EXPECT_EQ(demo.cameraMode.freeCamera, 1);
}

TEST_F(CameraModes, TheAutomaticCameraOrbitsTheCurrentMesh)
{
    struct Case {
        int mesh;
        std::vector<float> frameTimes;
        float t;
    };
    // The last value is the sum of the frame times, as in 1.5 + 2.0 = 3.5. The added frame of
    // length 0 must not change it, and the frame of 100 seconds must count in full.
    const Case cases[] = {
        {0, {1.5f, 2.0f}, 3.5f},
        {0, {1.5f, 2.0f, 0.0f}, 3.5f},
        {1, {10.0f}, 10.0f},
        {2, {0.25f, 0.25f, 0.25f, 0.25f}, 1.0f},
        {3, {40.0f}, 40.0f},
        {4, {7.0f}, 7.0f},
        {5, {3.0f, 100.0f}, 103.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mesh " << c.mesh << ", t " << c.t);
        demo.grid.selectMesh(c.mesh);
        // Selecting a mesh keeps the orbit time, so it has to be set back by hand for each case.
        demo.cameraMode.orbitTime = 0;
        for (float dt : c.frameTimes)
            demo.renderFrame(dt);
        EXPECT_FLOAT_EQ(demo.cameraMode.orbitTime, c.t);
        expectOnOrbit(demo.getCamera(), c.mesh, c.t);
    }
}

// The viewer captures the keys before the demo's step runs, so a key pressed in a frame
// already counts in that frame's update.
TEST_F(CameraModes, AKeyActsBeforeTheDemoStepOfTheSameFrame)
{
    demo.keyboard.tap(OIS::KC_C);
    demo.renderFrame(1.0f);
    EXPECT_EQ(demo.cameraMode.freeCamera, 1);
    // If the demo's step ran before the key, this frame would have added its full second to the
    // orbit.
    EXPECT_EQ(demo.cameraMode.orbitTime, 0.0f);

    demo.keyboard.tap(OIS::KC_F1);
    demo.renderFrame(0);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and not for a mention further down.
    EXPECT_EQ(captionOf("HUD/Buttons").rfind("Keys:", 0), 0u);
}

TEST_F(CameraModes, MouseLookDoesNotLastInTheAutomaticMode)
{
    demo.renderFrame(2.0f);
    // The movement arrives with the next frame, but the automatic mode sets the camera anew from
    // the orbit time. After 2.0 + 0.5 + 0.5 seconds it must therefore stand exactly where it would
    // have without the mouse.
    demo.mouse.move(300, -120);
    demo.renderFrame(0.5f);
    demo.renderFrame(0.5f);
    EXPECT_EQ(demo.cameraMode.freeCamera, 0);
    expectOnOrbit(demo.getCamera(), 0, 3.0f);
}

TEST_F(CameraModes, TheOrbitStandsStillInFreeModeAndResumesWhereItWasLeft)
{
    demo.renderFrame(4.0f);
    demo.keyboard.tap(OIS::KC_C);
    // A zero-length frame delivers the key without adding time, so the orbit stops at exactly 4
    // seconds.
    demo.renderFrame(0);
    ASSERT_EQ(demo.cameraMode.freeCamera, 1);
    const Ogre::Vector3 leftAt = demo.getCamera()->getPosition();
    expectOnOrbit(demo.getCamera(), 0, 4.0f);

    demo.renderFrame(2.0f);
    demo.renderFrame(3.0f);
    EXPECT_FLOAT_EQ(demo.cameraMode.orbitTime, 4.0f);
    // Compared exactly, with no tolerance: without input in the free mode nothing may touch the
    // position.
    EXPECT_EQ(demo.getCamera()->getPosition(), leftAt);

    demo.keyboard.tap(OIS::KC_C);
    demo.renderFrame(0);
    EXPECT_EQ(demo.cameraMode.freeCamera, 0);
    // The 5 seconds spent in the free mode are not made up for: 4.0 + 0.5 gives 4.5.
    demo.renderFrame(0.5f);
    EXPECT_FLOAT_EQ(demo.cameraMode.orbitTime, 4.5f);
    expectOnOrbit(demo.getCamera(), 0, 4.5f);
}

TEST_F(CameraModes, AnotherMeshRecentresTheOrbitAtTheSamePhase)
{
    demo.renderFrame(5.0f);
    // Three taps in one frame step back from mesh 0 over 5 and 4 to 3.
    demo.keyboard.tap(OIS::KC_N);
    demo.keyboard.tap(OIS::KC_N);
    demo.keyboard.tap(OIS::KC_N);
    demo.renderFrame(0);
    ASSERT_EQ(demo.grid.currentMesh, 3);
    // The new centre and radius apply, but the time goes on from 5.0 to 5.25 instead of starting
    // again.
    demo.renderFrame(0.25f);
    expectOnOrbit(demo.getCamera(), 3, 5.25f);
}

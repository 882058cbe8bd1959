/*
 * Drives the viewer with simulated keys, mouse motion and frame times, then reads the results back
 * from the engine and from the listener's getters. Tests on the Viewer fixture set up input,
 * render frames of a chosen length and compare the camera, overlay or files with what is expected.
 * The ViewerWindow tests start their own demo and run the real render loop, with a FrameLimit
 * listener that stops it and records the frame times.
 */
#include <OgreOverlay.h>
#include <OgreOverlayManager.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "CoreTestDemo.h"
#include "WindowManagerStandIn.h"
#include "app/RenderLoop.h"
#include "viewer/ViewerFrameListener.h"

// The viewer's controls through held keys and mouse motion on the real camera, overlay
// and window.

namespace {
class Viewer : public StartedDemo {
protected:
    void SetUp() override
    {
        StartedDemo::SetUp();
        camera = demo.getCamera();
        // The free camera, so only the viewer moves it.
        demo.cameraMode.freeCamera = 1;
    }

    void placeCamera(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
    {
        camera->setPosition(position);
        camera->setOrientation(orientation);
    }

    // One frame with the keys held, then a still frame that delivers their release.
    void frameHolding(std::initializer_list<OIS::KeyCode> keys, float dt)
    {
        for (OIS::KeyCode key : keys)
            demo.keyboard.press(key);
        demo.renderFrame(dt);
        demo.keyboard.releaseAll();
        demo.renderFrame(0);
    }

    Ogre::Camera* camera = nullptr;
};

bool statsOverlayVisible()
{
    // Asks the engine rather than the listener, so a flag that changes without its overlay shows
    // up as a failure.
    return Ogre::OverlayManager::getSingleton().getByName("Core/DebugOverlay")->isVisible();
}

// Positive angles turn left: 90 degrees takes the view from -z to -x.
Ogre::Quaternion yawOf(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y);
}

void expectOrientation(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    EXPECT_TRUE(actual.equals(expected, Ogre::Degree(0.1f))) << actual << " instead of " << expected;
}

bool fileExists(const char* name)
{
    return std::ifstream(name).good();
}
}

// Travel is 0.2 units per second along each axis, added up without normalising: W, D and PageUp
// held for 0.5 s give 0.1 on all three. Opposite keys do not cancel; D wins over A, Down over Up,
// S over W and PageDown over PageUp.
TEST_F(Viewer, MovementKeysComposeAlongTheCameraAxes)
{
    struct Case {
        std::vector<OIS::KeyCode> keys;
        float yawDegrees;
        float dt;
        Ogre::Vector3 expectedTravel;
    };
    const Case cases[] = {
        {{OIS::KC_A}, 0, 1, {-0.2f, 0, 0}},
        {{OIS::KC_A, OIS::KC_D}, 0, 1, {0.2f, 0, 0}},
        {{OIS::KC_W}, 0, 1, {0, 0, -0.2f}},
        {{OIS::KC_UP}, 0, 0.5f, {0, 0, -0.1f}},
        {{OIS::KC_UP, OIS::KC_DOWN}, 0, 1, {0, 0, 0.2f}},
        {{OIS::KC_W, OIS::KC_S}, 0, 1, {0, 0, 0.2f}},
        {{OIS::KC_PGUP}, 0, 1, {0, 0.2f, 0}},
        {{OIS::KC_PGUP, OIS::KC_PGDOWN}, 0, 1, {0, -0.2f, 0}},
        {{OIS::KC_W, OIS::KC_D, OIS::KC_PGUP}, 0, 0.5f, {0.1f, 0.1f, -0.1f}},
        // Turned to look along -x: forward is -x, right is -z.
        {{OIS::KC_W}, 90, 1, {-0.2f, 0, 0}},
        {{OIS::KC_D}, 90, 1, {0, 0, -0.2f}},
        {{OIS::KC_W, OIS::KC_A, OIS::KC_PGUP}, 0, 0, {0, 0, 0}},
    };
    const Ogre::Vector3 start(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << ", yaw " << c.yawDegrees << ", dt " << c.dt
                                        << ", expected " << c.expectedTravel);
        placeCamera(start, yawOf(c.yawDegrees));
        for (OIS::KeyCode key : c.keys)
            demo.keyboard.press(key);
        demo.renderFrame(c.dt);
        demo.keyboard.releaseAll();
        demo.renderFrame(0);
        EXPECT_TRUE(camera->getPosition().positionEquals(start + c.expectedTravel, 1e-5f)) << camera->getPosition();
        expectOrientation(camera->getOrientation(), yawOf(c.yawDegrees));
    }
}

// Turn keys run at 30 degrees per second, and unlike the movement keys, Left and Right cancel out.
// Mouse motion adds to them in the same frame: Left for 1 s gives +30, 25 units to the right give
// -1, so 29 is expected.
TEST_F(Viewer, TurnKeysAndMouseLookTurnTheCamera)
{
    struct Case {
        std::vector<OIS::KeyCode> keys;
        int mouseX;
        int mouseY;
        float dt;
        Ogre::Quaternion expected;
    };
    // Looking down is a negative turn about x. In the combined case the yaw stays about the
    // vertical, so the camera does not roll.
    const Ogre::Quaternion pitchDown2(Ogre::Degree(-2), Ogre::Vector3::UNIT_X);
    const Case cases[] = {
        {{OIS::KC_RIGHT}, 0, 0, 1, yawOf(-30)},
        {{OIS::KC_LEFT}, 0, 0, 0.5f, yawOf(15)},
        {{OIS::KC_LEFT, OIS::KC_RIGHT}, 0, 0, 1, yawOf(0)},
        {{OIS::KC_LEFT}, 0, 0, 0, yawOf(0)},
        // 0.04 degrees per unit of motion, whatever the frame time.
        {{}, 25, 0, 1, yawOf(-1)},
        {{}, -50, 0, 0, yawOf(2)},
        {{}, 0, 50, 0.1f, pitchDown2},
        {{}, 25, 50, 0, yawOf(-1) * pitchDown2},
        {{OIS::KC_LEFT}, 25, 0, 1, yawOf(29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << ", mouse " << c.mouseX << "," << c.mouseY
                                        << ", dt " << c.dt);
        placeCamera(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        demo.mouse.move(c.mouseX, c.mouseY);
        for (OIS::KeyCode key : c.keys)
            demo.keyboard.press(key);
        demo.renderFrame(c.dt);
        demo.keyboard.releaseAll();
        // The motion must count once: applied again here, 25 units would end at -2 degrees instead
        // of -1.
        demo.renderFrame(0);
        expectOrientation(camera->getOrientation(), c.expected);
        EXPECT_EQ(camera->getPosition(), Ogre::Vector3::ZERO);
    }
}

// The lock-out starts at zero and a frame of length zero cannot take it below that, so the toggle
// has to accept zero itself, not just negative values.
TEST_F(Viewer, AToggleAtALockOutOfExactlyZeroStillActsInAStillFrame)
{
    ASSERT_TRUE(statsOverlayVisible());
    frameHolding({OIS::KC_F}, 0);
    EXPECT_FALSE(demo.getViewerListener()->isStatsVisible());
    EXPECT_FALSE(statsOverlayVisible());
}

// Over the eleven frames F acts in frames 1 and 5, R in frames 9 and 11. F's first toggle leaves 1
// s, of which 0.25 s remains after frame 4; frame 5 brings it to zero, and F, going first, locks R
// out again until frame 9.
TEST_F(Viewer, FSysRqAndRShareOneLockOutWithFFirst)
{
    struct Step {
        const char* what;
        std::vector<OIS::KeyCode> held;
        int frames;
        bool statsVisible;
        int polygonModeIndex;
    };
    // Frames of 0.25 s: F locks all three out for four frames, R for two.
    const Step steps[] = {
        {"F and R, first frame", {OIS::KC_F, OIS::KC_R}, 1, false, 0},
        {"F and R, locked out", {OIS::KC_F, OIS::KC_R}, 3, false, 0},
        {"F and R, lock-out over", {OIS::KC_F, OIS::KC_R}, 1, true, 0},
        {"R alone, still locked by F", {OIS::KC_R}, 3, true, 0},
        {"R alone, lock-out over", {OIS::KC_R}, 1, true, 1},
        {"R alone, locked by R", {OIS::KC_R}, 1, true, 1},
        {"R alone, again", {OIS::KC_R}, 1, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        demo.keyboard.releaseAll();
        for (OIS::KeyCode key : step.held)
            demo.keyboard.press(key);
        for (int frame = 0; frame < step.frames; ++frame)
            demo.renderFrame(0.25f);
        EXPECT_EQ(demo.getViewerListener()->isStatsVisible(), step.statsVisible);
        EXPECT_EQ(statsOverlayVisible(), step.statsVisible);
        EXPECT_EQ(demo.getViewerListener()->getPolygonModeIndex(), step.polygonModeIndex);
        EXPECT_EQ(camera->getPolygonMode(), step.polygonModeIndex == 1 ? Ogre::PM_WIREFRAME : Ogre::PM_SOLID);
        EXPECT_EQ(demo.getViewerListener()->getScreenshotCount(), 0);
    }
}

TEST_F(Viewer, HeldPrintScreenWritesNumberedScreenshotsEveryHalfSecond)
{
    const char* names[] = {"screenshot_1.png", "screenshot_2.png", "screenshot_3.png"};
    // Files left from an earlier run would upset the existence checks below.
    for (const char* name : names)
        std::remove(name);

    // SysRq goes before R: with both held, only screenshots are taken.
    demo.keyboard.press(OIS::KC_SYSRQ);
    demo.keyboard.press(OIS::KC_R);
    // Frame 1 takes the first picture and starts a 0.5 s lock-out, frame 2 leaves 0.25 s, frame 3
    // reaches zero and takes the second.
    demo.renderFrame(0.25f);
    EXPECT_TRUE(fileExists(names[0]));
    EXPECT_FALSE(fileExists(names[1]));
    demo.renderFrame(0.25f);
    EXPECT_FALSE(fileExists(names[1]));
    demo.renderFrame(0.25f);
    EXPECT_TRUE(fileExists(names[1]));
    EXPECT_FALSE(fileExists(names[2]));
    EXPECT_EQ(demo.getViewerListener()->getScreenshotCount(), 2);
    EXPECT_EQ(demo.getViewerListener()->getPolygonModeIndex(), 0);

    // A real picture of the window.
    std::ifstream file(names[1], std::ios::binary);
    // False keeps the stream from freeing the file, which is a local variable.
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
    Ogre::Image image;
    image.load(stream, "png");
    EXPECT_EQ(image.getWidth(), 640u);
    EXPECT_EQ(image.getHeight(), 480u);

    for (const char* name : names)
        std::remove(name);
}

// The 30 degrees come from the Left key alone: the mouse motion would take 4 off and give 26. So
// Escape stops the frame after the key turn and before both mouse look and W's 0.2 units of
// travel.
TEST_F(Viewer, EscapeEndsTheLoopAfterTheTurnButBeforeTheMove)
{
    placeCamera(Ogre::Vector3(1, 2, 3), Ogre::Quaternion::IDENTITY);
    demo.mouse.move(100, 0);
    demo.keyboard.press(OIS::KC_W);
    demo.keyboard.press(OIS::KC_LEFT);
    demo.keyboard.press(OIS::KC_ESCAPE);
    EXPECT_FALSE(demo.renderFrame(1));
    expectOrientation(camera->getOrientation(), yawOf(30));
    EXPECT_EQ(camera->getPosition(), Ogre::Vector3(1, 2, 3));
}

TEST_F(Viewer, ADestroyedWindowEndsTheLoop)
{
    ASSERT_TRUE(demo.renderFrame(0.016f));
    demo.getWindow()->destroy();
    EXPECT_FALSE(demo.renderFrame(0.016f));
}

namespace {
// Ends the render loop after a number of frames, so a loop that nothing else ends
// still returns; keeps the frame times the loop handed out.
struct FrameLimit : Ogre::FrameListener {
    // With 30, the first 29 calls return true and the thirtieth ends the loop.
    int framesLeft;
    // Stays false when something else ends the loop first, which is how the close test tells the
    // two apart.
    bool reached = false;
    explicit FrameLimit(int frames) : framesLeft(frames) {}
    std::vector<float> frameTimes;
    bool frameStarted(const Ogre::FrameEvent& event) override
    {
        frameTimes.push_back(event.timeSinceLastFrame);
        if (--framesLeft > 0)
            return true;
        reached = true;
        return false;
    }
};
}

TEST(ViewerWindow, ClosingTheWindowEndsTheLoop)
{
    WindowManagerStandIn windowManager;
    ASSERT_TRUE(windowManager.connected());
    CoreTestDemo demo;
    ASSERT_TRUE(demo.start());
    ASSERT_TRUE(demo.renderFrame(0.016f));

    unsigned long windowId = 0;
    demo.getWindow()->getCustomAttribute("WINDOW", &windowId);
    windowManager.requestClose(windowId);
    FrameLimit limit(30);
    demo.getRoot()->addFrameListener(&limit);
    runRenderLoop(*demo.getRoot());
    // The engine keeps the bare pointer, and limit is destroyed before demo.
    demo.getRoot()->removeFrameListener(&limit);
    EXPECT_FALSE(limit.reached) << "the loop ran on for 30 frames after the close request";
    EXPECT_TRUE(demo.getWindow()->isClosed());
}

TEST(ViewerWindow, TheLoopTimesFramesFinerThanAMillisecond)
{
    CoreTestDemo demo;
    ASSERT_TRUE(demo.start());
    FrameLimit limit(20);
    demo.getRoot()->addFrameListener(&limit);
    runRenderLoop(*demo.getRoot());
    demo.getRoot()->removeFrameListener(&limit);
    ASSERT_TRUE(limit.reached);
    // The engine's own loop hands out whole milliseconds; real frames are never all that.
    int fractional = 0;
    // Entry 0 is skipped because no frame of this loop comes before it.
    for (size_t i = 1; i < limit.frameTimes.size(); ++i) {
        EXPECT_GT(limit.frameTimes[i], 0.0f) << "frame " << i;
        const double milliseconds = limit.frameTimes[i] * 1000.0;
        // Adds 1 when the time is more than 0.01 ms off a whole number, a margin that absorbs
        // float rounding: 16.3 ms counts, 16.0001 ms does not.
        fractional += std::abs(milliseconds - std::round(milliseconds)) > 0.01;
    }
    EXPECT_GT(fractional, 0) << "every frame time is a whole number of milliseconds";
}

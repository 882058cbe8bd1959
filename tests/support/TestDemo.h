#pragma once

#include <OIS/OISInputManager.h>
#include <Ogre.h>

#include "TestDevices.h"
#include "demo/DemoApplication.h"

// The real application, started exactly as the program starts it except that the
// configuration dialog is skipped: the OpenGL render system opens a small window.
// Its input comes from a keyboard and mouse that the test drives.
class TestDemo : public DemoApplication {
public:
    TestDemo(int width = 640, int height = 480, bool extendedCatalogue = false,
             std::vector<ImportedBuilding> buildings = {});
    ~TestDemo() override;

    // Runs the application's start-up; returns what startUp returned. With realInput the
    // window's own OIS keyboard and mouse stay, for a test that types and clicks on the X server.
    bool start(bool realInput = false);
    // One frame of the engine's loop with the given frame time: both frame
    // listeners run, the scene is rendered. Returns false once a listener ends the loop.
    bool renderFrame(float dt);

    Ogre::Root* getRoot() const { return root; }

    // The application's own state, open to the tests only.
    using DemoApplication::benchmark;
    using DemoApplication::cameraMode;
    using DemoApplication::grid;
    using DemoApplication::infoPage;
    using DemoApplication::panel;
    using DemoApplication::parameters;
    Ogre::RenderWindow* getWindow() const { return window; }

    TestKeyboard keyboard;
    TestMouse mouse;

protected:
    bool openWindow() override;

private:
    bool realInput = false;
    int width;
    int height;
};

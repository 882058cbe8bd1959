/*
 * Runs the application's start-up and prints the resulting scene manager, camera, viewport and
 * window settings as lines that begin with "probe". main calls start first and report after it
 * succeeds, since report reads objects that start-up creates. A cancelled start or an engine
 * exception prints one line of its own instead and exits with 1.
 */
#include <Ogre.h>
#include <cstdio>

#include "demo/DemoApplication.h"

// The program's own start-up, configuration dialog and window included, stopped before
// the first frame: prints what the shell set up, found by name as the engine holds it.
// test_startup_constants.py answers the dialog and reads the lines.
class StartUpProbe : public DemoApplication {
public:
    bool start() { return startUp(); }

    void report() const
    {
        // Fetched by name, so a scene manager registered under another name ends in the engine's
        // exception, which main prints.
        Ogre::SceneManager* scene = root->getSceneManager("ExampleSMInstance");
        std::printf("probe scene manager: %s\n", scene->getName().c_str());
        // Compares pointers: 1 means that the named object and the shell's member are the same
        // one, not merely alike.
        std::printf("probe scene manager is the shell's: %d\n", scene == sceneManager);
        Ogre::Camera* player = scene->getCamera("PlayerCam");
        std::printf("probe camera is the shell's: %d\n", player == camera);
        // The real position and direction include any parent node's transform, so they show where
        // the camera ends up in the world.
        const Ogre::Vector3 position = player->getRealPosition();
        const Ogre::Vector3 direction = player->getRealDirection();
        std::printf("probe camera position: %.6g %.6g %.6g\n", position.x, position.y, position.z);
        std::printf("probe camera direction: %.6g %.6g %.6g\n", direction.x, direction.y, direction.z);
        std::printf("probe near clip: %.6g\n", player->getNearClipDistance());
        std::printf("probe aspect ratio: %.6g\n", player->getAspectRatio());
        std::printf("probe default mipmaps: %u\n", Ogre::TextureManager::getSingleton().getDefaultNumMipmaps());
        std::printf("probe viewports: %u\n", window->getNumViewports());
        Ogre::Viewport* viewport = window->getViewport(0);
        std::printf("probe viewport camera is PlayerCam: %d\n", viewport->getCamera() == player);
        std::printf("probe viewport z-order: %d\n", viewport->getZOrder());
        std::printf("probe viewport area: %.6g %.6g %.6g %.6g\n", viewport->getLeft(), viewport->getTop(),
                    viewport->getWidth(), viewport->getHeight());
        std::printf("probe viewport pixels: %d %d\n", viewport->getActualWidth(), viewport->getActualHeight());
        std::printf("probe window pixels: %u %u\n", window->getWidth(), window->getHeight());
        const Ogre::ColourValue background = viewport->getBackgroundColour();
        std::printf("probe background: %.6g %.6g %.6g %.6g\n", background.r, background.g, background.b, background.a);
        std::printf("probe window title: %s\n", window->getName().c_str());
    }
};

int main()
{
    StartUpProbe probe;
    try {
        if (!probe.start()) {
            std::printf("probe cancelled\n");
            return 1;
        }
        probe.report();
    } catch (const Ogre::Exception& error) {
        std::printf("probe exception: %s\n", error.getFullDescription().c_str());
        return 1;
    }
    // Flushed while probe is still alive, so the lines are out before its destructor takes the
    // engine down.
    std::fflush(stdout);
    return 0;
}

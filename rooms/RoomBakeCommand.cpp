/*
 * Carries one bake from the request to an exit status. The model is read and the output folder
 * tried before the engine starts, so unusable input fails early with its own message. The engine
 * then lives only around the bakeRoom call, and the report is printed from plain data that
 * outlives it.
 */
#include "rooms/RoomBakeCommand.h"

#include <Ogre.h>
#include <chrono>
#include <cstdlib>
#include <iomanip>

namespace {
// The engine for one bake: plugins from the run directory, its log in a file only.
struct BakeEngine {
    Ogre::LogManager* logs = nullptr;
    Ogre::Root* root = nullptr;

    BakeEngine()
    {
        // Made before the root, which then logs through this manager instead of creating its own.
        logs = new Ogre::LogManager;
        logs->createLog("bake_room.log", true, false, false);
        root = new Ogre::Root("plugins.cfg", "", "");
        Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!renderSystem)
            throw RoomBakeError("the engine has no OpenGL render system (plugins.cfg in the run directory?)");
        root->setRenderSystem(renderSystem);
        // False keeps the root from opening a window itself; the small hidden one below supplies
        // the GL context, while the pictures are drawn into textures.
        root->initialise(false);
        Ogre::NameValuePairList options;
        options["hidden"] = "true";
        options["vsync"] = "false";
        root->createRenderWindow("Vantorel room bake", 16, 16, false, &options)->setAutoUpdated(false);
    }

    ~BakeEngine()
    {
        // The root still logs while it shuts down, so the log manager must go after it.
        delete root;
        delete logs;
    }
};
}

int runRoomBake(const RoomBakeRequest& request, std::ostream& out, std::ostream& err)
{
    const auto start = std::chrono::steady_clock::now();
    RoomModel room;
    try {
        room = importRoomModel(request.modelFile, request.box, err);
    } catch (const RoomBakeError& cause) {
        err << "VantorelDemo: " << request.modelFile << ": " << cause.what() << "; nothing baked" << std::endl;
        return EXIT_FAILURE;
    }
    try {
        checkWritableFolder(request.outputFolder);
    } catch (const RoomBakeError& cause) {
        err << "VantorelDemo: " << request.outputFolder << ": " << cause.what() << "; nothing baked" << std::endl;
        return EXIT_FAILURE;
    }
    BakedRoom baked;
    try {
        BakeEngine engine;
        // bakeRoom changes the name in its own copy of the room, so the report takes the name from
        // baked and the box from room.
        baked = bakeRoom(room, request);
    } catch (const RoomBakeError& cause) {
        // Unlike the messages above, this one does not say that nothing was baked: faces are
        // written one by one, so a failure at the fourth leaves three files behind.
        err << "VantorelDemo: " << request.modelFile << " into " << request.outputFolder << ": " << cause.what()
            << std::endl;
        return EXIT_FAILURE;
    } catch (const Ogre::Exception& cause) {
        err << "VantorelDemo: " << request.modelFile << ": the engine failed: " << cause.getDescription() << std::endl;
        return EXIT_FAILURE;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RoomBox& box = room.box;
    out << "Baked room '" << baked.name << "' from " << request.modelFile << " (box " << box.low.x << "," << box.low.y
        << "," << box.low.z << " to " << box.high.x << "," << box.high.y << "," << box.high.z << "; "
        << room.model.geometry.triangleCount() << " triangles; " << baked.lighting << ") into "
        << request.outputFolder << ": ";
    for (size_t i = 0; i < baked.files.size(); ++i)
        out << (i ? ", " : "") << baked.files[i];
    // The fixed two-decimal format is set after the depth is printed, so it shapes only the
    // seconds here.
    out << "; " << request.faceSize << " x " << request.faceSize << " faces, depth " << request.depth << ", in "
        << std::fixed << std::setprecision(2) << seconds << " s" << std::endl;
    return EXIT_SUCCESS;
}

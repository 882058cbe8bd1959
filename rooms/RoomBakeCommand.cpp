/*
 * Takes one bake request to an exit status. The model is read and the output folder tried while no
 * engine is running, so bad input is refused before the cost of starting one. The engine then
 * lives just as long as bakeRoom needs it, and the summary on out is built from plain data that
 * outlasts it.
 */
#include "rooms/RoomBakeCommand.h"

#include <Ogre.h>
#include <chrono>
#include <cstdlib>
#include <iomanip>

#include "app/EngineWithoutDialog.h"
#include "files/OneLineText.h"

namespace {
// The engine for one bake: its log in a file only, a hidden window for the GL context, no
// resources of the program's.
EngineStart bakeEngine()
{
    EngineStart start;
    start.logFile = "bake_room.log";
    start.windowTitle = "Vantorel room bake";
    // The rooms are drawn into a texture of their own size (BakeStage), so the window can be tiny
    // without limiting the pictures.
    start.windowSize = 16;
    start.hiddenWindow = true;
    start.resources = false;
    return start;
}
}

int runRoomBake(const RoomBakeRequest& request, std::ostream& out, std::ostream& err)
{
    const auto start = std::chrono::steady_clock::now();
    RoomModel room;
    try {
        room = importRoomModel(request.modelFile, request.box, err);
    } catch (const RoomBakeError& cause) {
        err << "VantorelDemo: " << oneLineText(request.modelFile) << ": " << oneLineText(cause.what())
            << "; nothing baked" << std::endl;
        return EXIT_FAILURE;
    }
    try {
        // bakeRoom makes this check again; made here too, it fails before the engine starts and
        // the message names the folder instead of the model.
        checkWritableFolder(request.outputFolder);
    } catch (const RoomBakeError& cause) {
        err << "VantorelDemo: " << oneLineText(request.outputFolder) << ": " << oneLineText(cause.what())
            << "; nothing baked" << std::endl;
        return EXIT_FAILURE;
    }
    BakedRoom baked;
    try {
        // Declared inside the try block so that the engine is shut down before the summary; baked
        // holds strings alone and stays usable.
        const EngineWithoutDialog engine(bakeEngine());
        baked = bakeRoom(room, request);
    } catch (const std::runtime_error& cause) {
        // A room the bake cannot use (RoomBakeError) or an engine that does not start.
        err << "VantorelDemo: " << oneLineText(request.modelFile) << " into " << oneLineText(request.outputFolder)
            << ": " << oneLineText(cause.what()) << std::endl;
        return EXIT_FAILURE;
    } catch (const Ogre::Exception& cause) {
        // Ogre::Exception derives from std::exception, not std::runtime_error, so the handler
        // above does not catch it.
        err << "VantorelDemo: " << oneLineText(request.modelFile)
            << ": the engine failed: " << oneLineText(cause.getDescription()) << std::endl;
        return EXIT_FAILURE;
    }
    // Counts the import, the engine's start and its shutdown as well as the drawing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RoomBox& box = room.box;
    out << "Baked room '" << oneLineText(baked.name) << "' from " << oneLineText(request.modelFile) << " (box " << box.low.x << "," << box.low.y
        << "," << box.low.z << " to " << box.high.x << "," << box.high.y << "," << box.high.z << "; "
        << room.model.geometry.triangleCount() << " triangles; " << baked.lighting << ") into "
        << oneLineText(request.outputFolder) << ": ";
    for (size_t i = 0; i < baked.files.size(); ++i)
        out << (i ? ", " : "") << oneLineText(baked.files[i]);
    // The depth is printed ahead of std::fixed, so only the seconds are forced to two decimals.
    out << "; " << request.faceSize << " x " << request.faceSize << " faces, depth " << request.depth << ", in "
        << std::fixed << std::setprecision(2) << seconds << " s" << std::endl;
    return EXIT_SUCCESS;
}

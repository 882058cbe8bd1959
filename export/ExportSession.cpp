/*
 * Makes one export while the engine runs and leaves the outcome in members instead of throwing it
 * on: the summary and a success flag, or a one-line failure text. openWindow needs the engine's
 * root, and buildScene needs the running engine, which the built-in meshes and the export both
 * rely on.
 */
#include "export/ExportSession.h"

#include <Ogre.h>
#include <chrono>

#include "common/UserRooms.h"
#include "export/ExportFolder.h"
#include <iostream>

ExportSession::ExportSession(std::optional<ImportedBuilding> building, std::string builtInMesh, std::string form,
                             std::filesystem::path target, std::optional<std::string> roomsFolder)
    : building(std::move(building)), builtInMesh(std::move(builtInMesh)), form(std::move(form)), target(std::move(target)),
      roomsFolder(std::move(roomsFolder))
{
}

void ExportSession::run()
{
    // The engine's log goes to Ogre.log only: stderr keeps the one line a failure gets.
    if (!Ogre::LogManager::getSingletonPtr()) {
        // Ogre's root makes its own log manager if it finds none, so this one must exist before
        // startUp.
        logManager = new Ogre::LogManager();
        logManager->createLog("Ogre.log", true, false, false);
    }
    // Only a stop without an export or a recorded reason counts as a cancelled dialog; an earlier
    // failure text is kept.
    if (!startUp() && !exported && failureText.empty())
        failureText = "the configuration dialog was cancelled; nothing was exported";
    clearScene();
}

bool ExportSession::openWindow()
{
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!renderSystem) {
        failureText = "the engine has no OpenGL render system (plugins.cfg)";
        return false;
    }
    root->setRenderSystem(renderSystem);
    // No automatic window: the one made below is tiny and serves to give OpenGL its context.
    root->initialise(false);
    Ogre::NameValuePairList options;
    options["vsync"] = "false";
    window = root->createRenderWindow("Vantorel Demo export", 64, 64, false, &options);
    window->setAutoUpdated(false);
    return true;
}

void ExportSession::buildScene()
{
    const auto start = std::chrono::steady_clock::now();
    try {
        // An imported building takes precedence over the built-in mesh name.
        const BuildingToExport source = building ? importedBuilding(*building) : builtInBuilding(builtInMesh);
        // A set that cannot be used is told on stderr, and the program's own rooms go out.
        const std::string roomSet = roomsFolder ? useUserRooms(*roomsFolder, std::cerr) : generatedRoomSet;
        written = exportBuilding(source, form, target, roomSet);
        exported = true;
    } catch (const ExportError& error) {
        failureText = error.what();
    } catch (const Ogre::Exception& error) {
        // Must stand before std::exception, its base class; getDescription leaves out the extra
        // detail that what() adds.
        failureText = error.getDescription();
    } catch (const std::exception& error) {
        failureText = error.what();
    }
    // Reached after a failure too, so the time is set either way.
    elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

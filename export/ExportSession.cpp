#include "export/ExportSession.h"

#include <Ogre.h>
#include <chrono>
#include <iostream>

#include "app/EngineWithoutDialog.h"
#include "rooms/UserRooms.h"
#include "export/ExportFolder.h"

ExportSession::ExportSession(std::optional<ImportedBuilding> building, std::string builtInMesh, std::string form,
                             std::filesystem::path target, std::optional<std::string> roomsFolder)
    : building(std::move(building)), builtInMesh(std::move(builtInMesh)), form(std::move(form)), target(std::move(target)),
      roomsFolder(std::move(roomsFolder))
{
}

void ExportSession::run()
{
    try {
        EngineStart start;
        // The engine's log goes to Ogre.log only: stderr keeps the one line a failure gets.
        start.logFile = "Ogre.log";
        start.windowTitle = "Vantorel Demo export";
        // The pictures and their samplers as the program's window has them.
        start.programMipmaps = true;
        const EngineWithoutDialog engine(start);
        exportWithEngine();
    } catch (const Ogre::Exception& error) {
        failureText = error.getDescription();
    } catch (const std::exception& error) {
        failureText = error.what();
    }
}

void ExportSession::exportWithEngine()
{
    const auto start = std::chrono::steady_clock::now();
    try {
        const BuildingToExport source = building ? importedBuilding(*building) : builtInBuilding(builtInMesh);
        // A set that cannot be used is told on stderr, and the program's own rooms go out.
        const std::string roomSet = roomsFolder ? useUserRooms(*roomsFolder, std::cerr) : generatedRoomSet;
        written = exportBuilding(source, form, target, roomSet);
    } catch (const ExportError& error) {
        failureText = error.what();
    } catch (const Ogre::Exception& error) {
        failureText = error.getDescription();
    } catch (const std::exception& error) {
        failureText = error.what();
    }
    elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

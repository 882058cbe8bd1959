#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "export/BuildingExport.h"

// The program run for --export: the engine started without a dialog (its small window
// gives the programs a context), one building written out, and no frame drawn.
class ExportSession {
public:
    // builtInMesh names a mesh of the catalogue when building is empty; roomsFolder, when
    // given, is a room set (--rooms) the export's materials show instead of the program's rooms.
    ExportSession(std::optional<ImportedBuilding> building, std::string builtInMesh, std::string form,
                  std::filesystem::path target, std::optional<std::string> roomsFolder = std::nullopt);
    void run();

    // After run(): what went wrong (one line), empty on success; and what was written.
    const std::string& failure() const { return failureText; }
    const ExportSummary& summary() const { return written; }
    double seconds() const { return elapsedSeconds; }

private:
    void exportWithEngine();

    std::optional<ImportedBuilding> building;
    std::string builtInMesh;
    std::string form;
    std::filesystem::path target;
    std::optional<std::string> roomsFolder;
    std::string failureText;
    ExportSummary written;
    double elapsedSeconds = 0;
};

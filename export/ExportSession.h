#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/ApplicationShell.h"
#include "export/BuildingExport.h"

// The program run for --export: the engine started as for the demo (its window gives the
// programs a context), one building written out, and no frame drawn.
class ExportSession : public ApplicationShell {
public:
    // builtInMesh names a mesh of the catalogue when building is empty; roomsFolder, when
    // given, is a room set (--rooms) the export's materials show instead of the program's rooms.
    ExportSession(std::optional<ImportedBuilding> building, std::string builtInMesh, std::string form,
                  std::filesystem::path target, std::optional<std::string> roomsFolder = std::nullopt);
    void run() override;

    // After run(): what went wrong (one line), empty on success; and what was written.
    const std::string& failure() const { return failureText; }
    const ExportSummary& summary() const { return written; }
    double seconds() const { return elapsedSeconds; }

protected:
    // No dialog: the OpenGL render system and a small window, which only gives the
    // programs a context.
    bool openWindow() override;
    void buildScene() override;
    void registerFrameListeners() override {}

private:
    std::optional<ImportedBuilding> building;
    std::string builtInMesh;
    std::string form;
    std::filesystem::path target;
    std::optional<std::string> roomsFolder;
    std::string failureText;
    ExportSummary written;
    double elapsedSeconds = 0;
    bool exported = false;
};

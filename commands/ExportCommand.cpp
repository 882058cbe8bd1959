/*
 * Exports a single building and turns the outcome into an exit status: the choice of building is
 * checked first, then the session runs, and its failure text decides between an error line and a
 * summary.
 */
#include <cstdlib>
#include <iostream>

#include "commands/Commands.h"
#include "model/UserBuildings.h"
#include "export/ExportSession.h"
#include "files/OneLineText.h"

// --export DIR: one building, the user's or a built-in one, written for another engine.
int runExport(ProgramOptions& options)
{
    std::vector<ImportedBuilding> buildings = importUserBuildings(options.buildingFiles, std::cerr);
    // Counts the buildings actually imported, not the files named, plus one for a built-in mesh.
    // Giving both makes 2 and is refused, as is giving neither.
    if (buildings.size() + (options.exportMesh.empty() ? 0 : 1) != 1)
        throw CommandLineRefused(
            "--export needs one building: one --mesh FILE that can be read, or --export-mesh NAME", false);
    ExportSession session(buildings.empty() ? std::nullopt : std::optional<ImportedBuilding>(buildings.front()),
                          options.exportMesh, options.exportForm, *options.exportFolder, options.roomSetFolder);
    session.run();
    // The session reports a failure as text, and an empty text means success.
    if (!session.failure().empty()) {
        std::cerr << "VantorelDemo: export to " << oneLineText(*options.exportFolder)
                  << " failed: " << oneLineText(session.failure()) << std::endl;
        return resultsNotWritten;
    }
    std::cout << "Exported " << session.summary().files << " files, " << session.summary().bytes << " bytes, to "
              << oneLineText(*options.exportFolder) << " in " << session.seconds() << " s" << std::endl;
    return EXIT_SUCCESS;
}

/*
 * Turns parsed options into the demo and the tables its phase lists are checked against. Each step
 * feeds the next: buildings go into the demo, the demo's meshes and materials into the phases, the
 * phases into the ratios, and both tables into the lists.
 */
#include "commands/ProgramCatalogue.h"

#include <iostream>

#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"

ProgramCatalogue openProgramCatalogue(ProgramOptions& options)
{
    std::vector<ImportedBuilding> buildings = importUserBuildings(options.buildingFiles, std::cerr);
    // The lines above say what went wrong: the usage would bury them.
    const bool everyBuildingLeftOut = !options.buildingFiles.empty() && buildings.empty();
    ProgramCatalogue catalogue;
    // Empties `buildings`, so whether any were read has to be noted before this.
    catalogue.application =
        std::make_unique<DemoApplication>(options.extendedCatalogue, std::move(buildings), options.roomSetFolder);
    if (options.noDialog)
        catalogue.application->startWithoutDialog();
    try {
        catalogue.phases = makePhaseTable(catalogue.application->benchmarkMeshes(),
                                          catalogue.application->materialNames(),
                                          catalogue.application->buildingMaterialNames());
        // Without the extended catalogue the list of goals is empty.
        catalogue.ratios = makeRatioTable(catalogue.phases, options.extendedCatalogue
                                                                ? extendedMaterialGoals()
                                                                : std::vector<MaterialFrameRateGoal>());
        resolvePhaseLists(options, catalogue.phases, catalogue.ratios);
    } catch (const std::invalid_argument& error) {
        // With two --mesh files the usage is dropped only if both were left out; one that was read
        // keeps it.
        throw CommandLineRefused(error.what(), !everyBuildingLeftOut);
    }
    return catalogue;
}

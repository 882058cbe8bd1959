#include <Ogre.h>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/ErrorBox.h"
#include "app/ShutdownSignals.h"
#include "benchmark/BenchmarkListing.h"
#include "benchmark/BenchmarkOptions.h"
#include "benchmark/ResultFile.h"
#include "demo/DemoApplication.h"
#include "common/DemoKeys.h"
#include "common/ExtendedCatalogue.h"
#include "demo/OverlayTexts.h"
#include "common/UserBuildings.h"
#include "export/ExportSession.h"
#include "input/InputDispatcher.h"
#include "rooms/RoomBakeCommand.h"

namespace {
// Exit statuses besides 0 and EXIT_FAILURE (a reported exception).
const int badCommandLine = 2;
const int resultsNotWritten = 3;
const char* const defaultExportForm = "VT_DiffuseCube_FullyTexturedRooms_FollowingFacade";
}

namespace {
// A listing or the usage on stdout, without a display; a failed write is told.
int printed(const std::string& text)
{
    if (std::cout << text << std::flush)
        return EXIT_SUCCESS;
    std::cerr << "VantorelDemo: could not write the list on stdout" << std::endl;
    return resultsNotWritten;
}
}

// The demo's entry: the engine shell, the demo and its benchmark. The command line asks
// for a benchmark of chosen phases, for the benchmark's tables or the key table, for the
// extended materials or the user's own buildings, for the usage or the version; it ignores
// what it does not know. The status is 0 after a normal quit or a cancelled configuration
// dialog, 1 after a reported exception, 2 after a malformed option and 3 when results
// could not be written.
int main(int argc, char** argv)
{
    installShutdownSignalHandlers();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The line is read once, before anything else: --help answers without reading a building.
    ProgramOptions options;
    try {
        options = parseProgramOptions(arguments);
    } catch (const std::invalid_argument& error) {
        std::cerr << "VantorelDemo: " << error.what() << "\n" << programOptionsUsage();
        return badCommandLine;
    }
    if (options.help || options.version)
        return printed(options.help ? programOptionsUsage() : std::string("VantorelDemo ") + vantorelVersion + "\n");
    const bool extended = options.extendedCatalogue;
    // A file that cannot be read is named with its cause and left out; the rest goes on.
    std::vector<ImportedBuilding> buildings = importUserBuildings(options.buildingFiles, std::cerr);
    // The lines above say what went wrong: the usage would bury them.
    const bool everyBuildingLeftOut = !options.buildingFiles.empty() && buildings.empty();
    // An export takes the building itself; the demo is only asked for its options.
    const bool exporting = options.exportFolder.has_value();
    DemoApplication* application = new DemoApplication(
        extended, exporting ? std::vector<ImportedBuilding>() : std::move(buildings), options.roomSetFolder);
    if (options.noDialog)
        application->startWithoutDialog();
    std::vector<BenchmarkPhase> table;
    std::vector<BenchmarkRatio> ratios;
    try {
        table = makePhaseTable(application->benchmarkMeshes(), application->materialNames(),
                               application->buildingMaterialNames());
        ratios = makeRatioTable(table, extended ? extendedMaterialGoals() : std::vector<MaterialFrameRateGoal>());
        resolvePhaseLists(options, table, ratios);
    } catch (const std::invalid_argument& error) {
        std::cerr << "VantorelDemo: " << error.what() << "\n" << (everyBuildingLeftOut ? "" : programOptionsUsage());
        delete application;
        return badCommandLine;
    }
    for (const std::string& argument : options.ignored)
        std::cerr << "VantorelDemo: ignoring the argument '" << argument << "'" << std::endl;
    if (options.bakeRoom) {
        delete application;
        return runRoomBake(*options.bakeRoom, std::cout, std::cerr);
    }

    if (options.exportFolder) {
        delete application;
        if (buildings.size() + (options.exportMesh.empty() ? 0 : 1) != 1) {
            std::cerr << "VantorelDemo: --export needs one building: one --mesh FILE that can be read, or "
                         "--export-mesh NAME"
                      << std::endl;
            return badCommandLine;
        }
        ExportSession session(buildings.empty() ? std::nullopt : std::optional<ImportedBuilding>(buildings.front()),
                              options.exportMesh, options.exportForm.empty() ? defaultExportForm : options.exportForm,
                              *options.exportFolder, options.roomSetFolder);
        session.run();
        InputDispatcher::releaseDevices();
        if (!session.failure().empty()) {
            std::cerr << "VantorelDemo: export to " << *options.exportFolder << " failed: " << session.failure()
                      << std::endl;
            return resultsNotWritten;
        }
        std::cout << "Exported " << session.summary().files << " files, " << session.summary().bytes << " bytes, to "
                  << *options.exportFolder << " in " << session.seconds() << " s" << std::endl;
        return EXIT_SUCCESS;
    }
    if (options.listedPhases || options.listRatios || options.listKeys) {
        std::ostringstream listing;
        if (options.listedPhases)
            writePhaseListing(listing, table, ratios, *options.listedPhases);
        else if (options.listRatios)
            writeRatioListing(listing, ratios);
        else
            writeKeyListing(listing, programKeyBindings());
        delete application;
        return printed(listing.str());
    }
    if (options.schedule) {
        writeRunTables(table, ratios, options.schedule->phases);
        application->scheduleBenchmark(*options.schedule);
        const size_t runs = options.schedule->phases.size() * size_t(options.schedule->rounds);
        if (const auto& paired = options.schedule->paired)
            std::cout << "Benchmark: " << paired->ratios.size() << " ratios in paired blocks of " << paired->blockSeconds
                      << " s after " << paired->settleSeconds << " s, until told to stop" << std::endl;
        else
            std::cout << "Benchmark: " << options.schedule->phases.size() << " phases x " << options.schedule->rounds
                      << " rounds, " << float(runs) * benchmarkPhaseSeconds << " s of phases" << std::endl;
    }

    bool failed = false;
    std::string report;
    try {
        application->run();
    } catch (const Ogre::Exception& error) {
        failed = true;
        report = error.getFullDescription();
    } catch (const std::exception& error) {
        failed = true;
        report = error.what();
    }
    if (failed) {
        // The input devices grab keyboard and pointer of the render window; the box
        // could not be answered while they exist.
        InputDispatcher::releaseDevices();
        showErrorBox(report);
    }
    delete application;
    if (failed)
        return EXIT_FAILURE;
    if (!resultWriteFailures().empty()) {
        // Each file was named as it failed; the results themselves went to stdout.
        std::cerr << "VantorelDemo: results could not be written" << std::endl;
        return resultsNotWritten;
    }
    return EXIT_SUCCESS;
}

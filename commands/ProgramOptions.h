#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark/BenchmarkSchedule.h"
#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"
#include "export/BuildingExport.h"
#include "rooms/RoomBake.h"

// What the program does, one file each in commands/. The order is the precedence when a
// line picks more than one: --help wins over everything, a bake over an export, and so on.
enum class Command { help, version, bakeRoom, exportBuilding, listing, phases, demo };

// What the command line asks for, filled in by the rows of ProgramOptions.cpp.
struct ProgramOptions {
    Command command = Command::demo;
    bool help = false;                         // --help or -h: the usage, nothing else
    bool version = false;                      // --version: the version, nothing else
    bool listKeys = false;                     // --list-keys
    bool extendedCatalogue = false;            // --extended, any --mesh, or --rooms
    bool noDialog = false;                     // --no-dialog: the saved ogre.cfg, no configuration dialog
    std::vector<std::string> buildingFiles;    // --mesh FILE, each
    std::optional<std::string> roomSetFolder;  // --rooms DIR
    std::optional<std::vector<int>> listedPhases; // --list-phases [LIST]
    bool listRatios = false;                   // --list-ratios
    std::optional<BenchmarkSchedule> schedule; // --phases LIST [--rounds K | --paired ...], once resolved
    std::optional<std::string> phaseList;       // --phases LIST as given
    std::optional<std::string> listedPhaseList; // --list-phases [LIST] as given
    int rounds = 1;                              // --rounds K
    bool paired = false;                         // --paired
    PairedBlocksOptions blocks;                  // its options, the ratios still to be chosen
    std::optional<RoomBakeRequest> bakeRoom;   // --bake-room FILE OUTDIR [--room-box ...]
    std::vector<std::string> ignored;          // arguments the program does not know
    std::optional<std::string> exportFolder;   // --export DIR
    std::string exportMesh;                    // --export-mesh NAME: a built-in mesh to export
    std::string exportForm = defaultExportForm; // --export-form NAME: the form the export names
};

// A command line the program refuses: exit status 2, the cause on stderr and, unless the
// lines before it already said what went wrong, the usage.
class CommandLineRefused : public std::invalid_argument {
public:
    explicit CommandLineRefused(const std::string& cause, bool withUsage = true)
        : std::invalid_argument(cause), withUsage(withUsage) {}
    bool withUsage;
};

// Arguments it does not know (a desktop launcher adds some) are only collected; a
// malformed value of its own options throws std::invalid_argument saying what is allowed.
// --help (or -h) and --version win over everything else on the line, malformed or not.
// The phase lists are kept as given: the tables they name depend on the options.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);
// The lists resolved against the tables: listedPhases and schedule. Throws
// std::invalid_argument naming what a list holds that the tables do not.
void resolvePhaseLists(ProgramOptions& options, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios);
// Both at once.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                   const std::vector<BenchmarkPhase>& table,
                                   const std::vector<BenchmarkRatio>& ratios);

// The options, the phase sets and where the README is: what --help prints.
std::string programOptionsUsage();

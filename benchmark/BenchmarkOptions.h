#pragma once

#include <optional>
#include <string>
#include <vector>

#include "benchmark/PairedBlocks.h"
#include "common/PhaseTable.h"
#include "common/RatioTable.h"
#include "rooms/RoomBake.h"

// Which phases a run measures and how often: round by round, each round every listed
// phase once in the listed order, so a passing load weighs on all of them alike. Or, when
// paired, the ratios of the listed phases in paired blocks until told to stop.
struct BenchmarkSchedule {
    std::vector<int> phases;
    int rounds;
    std::optional<PairedBlocksOptions> paired = std::nullopt;
};

// What the command line asks for.
struct ProgramOptions {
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
    std::string exportForm;                    // --export-form NAME: the form the export names
};

// "48,49,90-91,headline": phase numbers, ranges and named sets, in the order given,
// each phase once. Throws std::invalid_argument naming what it cannot read.
std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table,
                                const std::vector<BenchmarkRatio>& ratios);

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

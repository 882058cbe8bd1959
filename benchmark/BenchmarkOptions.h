#pragma once

#include <optional>
#include <string>
#include <vector>

#include "benchmark/PhaseTable.h"
#include "benchmark/RatioTable.h"

// Which phases a run measures and how often: round by round, each round every listed
// phase once in the listed order, so a passing load weighs on all of them alike.
struct BenchmarkSchedule {
    std::vector<int> phases;
    int rounds;
};

// What the command line asks for.
struct ProgramOptions {
    bool extendedCatalogue = false;            // --extended
    std::vector<std::string> buildingFiles;    // --mesh FILE, repeatable
    std::optional<std::vector<int>> listedPhases; // --list-phases [LIST]
    bool listRatios = false;                   // --list-ratios
    std::optional<BenchmarkSchedule> schedule; // --phases LIST [--rounds K]
    std::vector<std::string> ignored;          // arguments the program does not know
};

// "48,49,90-91,headline": phase numbers, ranges and named sets, in the order given,
// each phase once. Throws std::invalid_argument naming what it cannot read.
std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table,
                                const std::vector<BenchmarkRatio>& ratios);

// Read before the tables, which they change.
bool asksForExtendedCatalogue(const std::vector<std::string>& arguments);
std::vector<std::string> buildingFilesAskedFor(const std::vector<std::string>& arguments);

// Arguments it does not know (a desktop launcher adds some) are only collected; a
// malformed value of its own options throws std::invalid_argument saying what is allowed.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                   const std::vector<BenchmarkPhase>& table,
                                   const std::vector<BenchmarkRatio>& ratios);

std::string programOptionsUsage();

#pragma once

#include <memory>
#include <vector>

#include "commands/ProgramOptions.h"
#include "demo/DemoApplication.h"

// What the demo, the chosen phases and the listings read: the demo, made but not started,
// with the user's buildings, and the phase and ratio tables of its catalogues.
struct ProgramCatalogue {
    std::unique_ptr<DemoApplication> application;
    std::vector<BenchmarkPhase> phases;
    std::vector<BenchmarkRatio> ratios;
};

// Reads the user's buildings (a file that cannot be read is named on stderr and left out),
// makes the demo and its tables and resolves the options' phase lists against them.
// Throws CommandLineRefused when a list names what the tables do not hold.
ProgramCatalogue openProgramCatalogue(ProgramOptions& options);

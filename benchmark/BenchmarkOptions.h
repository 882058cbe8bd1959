#pragma once

#include <string>
#include <vector>

#include "benchmark/PhaseTable.h"

// Which phases a run measures and how often: round by round, each round every listed
// phase once in the listed order, so a passing load weighs on all of them alike.
struct BenchmarkSchedule {
    std::vector<int> phases;
    int rounds;
};

// "48,49,90-91,headline": phase numbers, ranges and named sets, in the order given,
// each phase once. Throws std::invalid_argument naming what it cannot read.
std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table);

// The program's command line: "--phases LIST [--rounds K]" asks for a run that starts
// by itself and ends the program; no arguments ask for none (false). Throws
// std::invalid_argument on anything else.
bool parseBenchmarkOptions(const std::vector<std::string>& arguments, const std::vector<BenchmarkPhase>& table,
                           BenchmarkSchedule& schedule);

std::string benchmarkOptionsUsage();

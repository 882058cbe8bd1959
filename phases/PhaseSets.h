#pragma once

#include <string>
#include <vector>

#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"

// Phase numbers of a named set, ascending: "all", one test ("grid", "textured",
// "untextured", "earlyz", "materials"), or the phases a set of ratios divides
// ("headline", "extended", "rooms", "building"). Empty for an unknown name.
std::vector<int> namedPhaseSet(const std::vector<BenchmarkPhase>& table, const std::vector<BenchmarkRatio>& ratios,
                               const std::string& name);
// Every set name, in the order a listing names a phase's sets.
std::vector<std::string> phaseSetNames();

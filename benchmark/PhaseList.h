#pragma once

#include <string>
#include <vector>

#include "benchmark/PairedBlocks.h"
#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"

// "48,49,90-91,headline": phase numbers, ranges and named sets, in the order given,
// each phase once. Throws std::invalid_argument naming what it cannot read.
std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table,
                                const std::vector<BenchmarkRatio>& ratios);

// The ratios whose two phases were both listed, for --paired. Throws
// std::invalid_argument when there is none.
std::vector<PairedRatio> ratiosOfPhases(const std::vector<int>& phases, const std::vector<BenchmarkRatio>& ratios);

#pragma once

#include <ostream>
#include <vector>

#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"

// The benchmark's own tables as CSV (--list-phases, --list-ratios): scripts take the
// phases, their durations and the ratios from the program instead of writing them again.
void writePhaseListing(std::ostream& out, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios, const std::vector<int>& phases);
void writeRatioListing(std::ostream& out, const std::vector<BenchmarkRatio>& ratios);

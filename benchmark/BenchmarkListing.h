#pragma once

#include <ostream>
#include <vector>

#include "benchmark/PhaseTable.h"
#include "benchmark/RatioTable.h"

// The benchmark's own tables as CSV (--list-phases, --list-ratios): scripts take the
// phases, their durations and the ratios from the program instead of writing them again.
void writePhaseListing(std::ostream& out, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios, const std::vector<int>& phases);
void writeRatioListing(std::ostream& out, const std::vector<BenchmarkRatio>& ratios);

// A run of chosen phases leaves its tables beside its results, as the listings print
// them: phase_table.csv (every phase), ratio_table.csv and chosen_phases.csv (the phases
// it measures), so whoever reads the results needs no second start of the program.
void writeRunTables(const std::vector<BenchmarkPhase>& table, const std::vector<BenchmarkRatio>& ratios,
                    const std::vector<int>& chosen);

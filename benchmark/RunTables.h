#pragma once

#include <vector>

#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"

// A run of chosen phases leaves its tables beside its results, as the listings print
// them: phase_table.csv (every phase), ratio_table.csv and chosen_phases.csv (the phases
// it measures), so whoever reads the results needs no second start of the program.
void writeRunTables(const std::vector<BenchmarkPhase>& table, const std::vector<BenchmarkRatio>& ratios,
                    const std::vector<int>& chosen);

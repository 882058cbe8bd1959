#pragma once

#include <optional>
#include <vector>

#include "benchmark/PairedBlocks.h"

// Which phases a run measures and how often: round by round, each round every listed
// phase once in the listed order, so a passing load weighs on all of them alike. Or, when
// paired, the ratios of the listed phases in paired blocks until told to stop.
struct BenchmarkSchedule {
    std::vector<int> phases;
    int rounds;
    std::optional<PairedBlocksOptions> paired = std::nullopt;
};

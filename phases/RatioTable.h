#pragma once

#include <string>
#include <vector>

#include "phases/PhaseTable.h"

// A figure the benchmark is judged by: the frame rate of one phase over another's,
// which should reach at least the goal.
struct BenchmarkRatio {
    std::string set;  // the named phase set it belongs to: "headline", "extended", "rooms" or "building"
    std::string name;
    int numerator;    // phases of the table
    int denominator;
    float goal;       // lower bound
};

// An opt-in material and the share of the fully textured rooms' frame rate it keeps.
struct MaterialFrameRateGoal {
    std::string materialName;
    float goal;
};

// The five headline ratios, then one per extended material: its phase over that of the
// fully textured rooms; then, on each of the user's buildings, each material over the
// first one measured there (VT_DiffuseCube), with the fully textured rooms' goal (times
// an extended form's own). Throws std::invalid_argument when the table lacks a phase.
std::vector<BenchmarkRatio> makeRatioTable(const std::vector<BenchmarkPhase>& table,
                                           const std::vector<MaterialFrameRateGoal>& extendedMaterials);

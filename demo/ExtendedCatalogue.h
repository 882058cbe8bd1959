#pragma once

#include <string>
#include <vector>

#include "benchmark/RatioTable.h"

// The opt-in materials (--extended): today's other forms of room shading, appended to the
// material catalogue after the 29 and measured beside them. Each keeps, on one box, at
// least frameRateGoal of the fully textured rooms' frame rate.
struct ExtendedMaterialEntry {
    std::string materialName;
    std::string description;
    float frameRateGoal;
};

const std::vector<ExtendedMaterialEntry>& extendedMaterialCatalogueRows();

// The rows' frame-rate goals, as the ratio table takes them.
std::vector<MaterialFrameRateGoal> extendedMaterialGoals();

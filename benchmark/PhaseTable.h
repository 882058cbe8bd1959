#pragma once

#include <string>
#include <vector>

// Every phase lasts this long; its frames count from the end of the warm-up on.
const float benchmarkPhaseSeconds = 6.0f;
const float benchmarkWarmUpSeconds = 1.0f;

// One measured configuration of the benchmark: what it shows, how the camera moves
// and how its row of the results reads.
struct BenchmarkPhase {
    std::string description;  // the progress text after "Currently testing: "
    std::string test;         // first column of the results row
    std::string variant;      // second column
    std::string meshFile;
    std::string materialName; // empty: the phase keeps the material it finds
    int gridSize;
    float wallFrequency;      // all three axes; 0: as the material selection left them
    bool orbitPath;           // true: orbit round the many buildings; false: the straight path

    int instances() const { return gridSize * gridSize; }
};

// Every phase in the order F5 runs them. The building comparison uses the last two
// meshes (polygonized, then Vantorelled) and the material phases every material, in
// catalogue order; so the table is made from the catalogues' names.
std::vector<BenchmarkPhase> makePhaseTable(const std::vector<std::string>& meshFiles,
                                           const std::vector<std::string>& materialNames);

// Phase numbers of a named set: "all", "headline" (the phases behind the README's five
// ratios), or one test: "grid", "textured", "untextured", "earlyz", "materials".
// Empty for an unknown name.
std::vector<int> namedPhaseSet(const std::vector<BenchmarkPhase>& table, const std::string& name);
std::vector<std::string> phaseSetNames();

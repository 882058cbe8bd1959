#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

#include "CatalogueRows.h"
#include "TestDemo.h"
#include "benchmark/BenchmarkOptions.h"
#include "benchmark/PhaseTable.h"

// The phase table and the choice of phases, from the catalogues of a demo that is
// constructed but not started.

namespace {
std::vector<BenchmarkPhase> tableOf(const TestDemo& demo)
{
    return makePhaseTable(demo.benchmarkMeshes(), demo.materialNames());
}

std::vector<std::string> meshFilesOf(const TestDemo& demo)
{
    std::vector<std::string> files;
    for (const BenchmarkMesh& mesh : demo.benchmarkMeshes())
        files.push_back(mesh.meshFile);
    return files;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<int> range(int first, int last)
{
    std::vector<int> phases;
    for (int p = first; p <= last; ++p)
        phases.push_back(p);
    return phases;
}
}

TEST(PhaseSelection, EveryMeshAndMaterialTheTableNamesIsInTheCatalogues)
{
    TestDemo demo;
    const std::vector<BenchmarkPhase> table = tableOf(demo);
    ASSERT_EQ(table.size(), size_t(expectedPhaseCount()));
    for (size_t p = 0; p < table.size(); ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        EXPECT_TRUE(contains(meshFilesOf(demo), table[p].meshFile)) << table[p].meshFile;
        if (!table[p].materialName.empty())
            EXPECT_TRUE(contains(demo.materialNames(), table[p].materialName)) << table[p].materialName;
    }
}

TEST(PhaseSelection, ReorderedCataloguesMeasureTheSameScenes)
{
    // The fixed phases name their meshes and materials and the buildings and the orbit
    // are found by their roles, so a reordered catalogue leaves them as they were.
    TestDemo demo;
    std::vector<BenchmarkMesh> meshes = demo.benchmarkMeshes();
    std::vector<std::string> materials = demo.materialNames();
    std::rotate(meshes.begin(), meshes.begin() + 2, meshes.end());
    std::reverse(materials.begin(), materials.end());
    const std::vector<BenchmarkPhase> original = tableOf(demo);
    const std::vector<BenchmarkPhase> reordered = makePhaseTable(meshes, materials);
    for (int p = 0; p < fixedPhaseCount; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        EXPECT_EQ(reordered[p].meshFile, original[p].meshFile);
        EXPECT_EQ(reordered[p].materialName, original[p].materialName);
        EXPECT_EQ(reordered[p].variant, original[p].variant);
    }
    EXPECT_EQ(reordered[fixedPhaseCount].materialName, materials[0]);
}

TEST(PhaseSelection, NamedSets)
{
    TestDemo demo;
    const std::vector<BenchmarkPhase> table = tableOf(demo);
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"headline", {48, 49, 50, 69, 70, 89, 90, 91, 95, 105}},
        {"all", range(0, expectedPhaseCount() - 1)},
        {"grid", range(0, 49)},
        {"textured", range(50, 69)},
        {"untextured", range(70, 89)},
        {"earlyz", {90, 91}},
        {"materials", range(fixedPhaseCount, fixedPhaseCount + int(std::size(materialRows)) - 1)},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namedPhaseSet(table, c.first), c.second) << c.first;
}

TEST(PhaseSelection, CommandLines)
{
    TestDemo demo;
    const std::vector<BenchmarkPhase> table = tableOf(demo);
    struct Case {
        std::vector<std::string> arguments;
        bool asked;
        std::vector<int> phases;
        int rounds;
    };
    const Case cases[] = {
        {{}, false, {}, 0},
        {{"--phases", "48,49,90-91"}, true, {48, 49, 90, 91}, 1},
        {{"--rounds", "3", "--phases", "headline"}, true, {48, 49, 50, 69, 70, 89, 90, 91, 95, 105}, 3},
        {{"--phases", "91,earlyz,0-1,91"}, true, {91, 90, 0, 1}, 1},
        {{"--phases", "120", "--rounds", "5"}, true, {120}, 5},
    };
    for (const Case& c : cases) {
        BenchmarkSchedule schedule{{}, 0};
        EXPECT_EQ(parseBenchmarkOptions(c.arguments, table, schedule), c.asked);
        EXPECT_EQ(schedule.phases, c.phases);
        EXPECT_EQ(schedule.rounds, c.rounds);
    }

    const std::vector<std::vector<std::string>> refused = {
        {"--phases", std::to_string(expectedPhaseCount())}, {"--phases", "5-3"},      {"--phases", "fast"},  {"--phases", "1,,x"},
        {"--phases"},          {"--rounds", "2"},        {"--phases", "1", "--rounds", "0"},
        {"--phases", "-1"},    {"--phases", "1", "--rounds", "two"}, {"--full"}, {"--phases", ""},
    };
    for (const auto& arguments : refused) {
        BenchmarkSchedule schedule{{}, 0};
        EXPECT_THROW(parseBenchmarkOptions(arguments, table, schedule), std::invalid_argument)
            << ::testing::PrintToString(arguments);
    }
}

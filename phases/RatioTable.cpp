#include "phases/RatioTable.h"

#include <stdexcept>

namespace {
// A phase named by its results row, as the report reads it.
struct PhaseKey {
    std::string test;
    std::string variant;
    int instances;
};

struct HeadlineRatio {
    const char* name;
    PhaseKey numerator;
    PhaseKey denominator;
    float goal;
};

const char* const fullyTexturedRooms = "VT_DiffuseCube_FullyTexturedRooms";
// At most 10 % dearer than the object-space form.
const float followingFacadeGoal = 0.9f;
// A room set of the user's own (faces of 512 x 512) at most 10 % dearer than the program's rooms.
const float ownRoomsGoal = 0.9f;
// The fully textured rooms keep this share of VT_DiffuseCube's frame rate, on the box and
// on the user's building alike.
const float fullyTexturedGoal = 0.7f;

std::vector<HeadlineRatio> headlineRatios()
{
    using namespace phaseTest;
    return {
        {"Vantorelled / polygonized at 25x25", {grid, "VT", 625}, {grid, "polygonized", 625}, 5.0f},
        {"frequency 200 / 10, untextured", {untextured, "200", 1}, {untextured, "10", 1}, 0.95f},
        {"frequency 200 / 10, textured", {textured, "200", 1}, {textured, "10", 1}, 0.85f},
        {"fully textured rooms / VT_DiffuseCube", {materials, fullyTexturedRooms, 1}, {materials, "VT_DiffuseCube", 1},
         fullyTexturedGoal},
        {"early z-out on / off", {earlyZ, "Early z-out on", 1}, {earlyZ, "Early z-out off", 1}, 1.3f},
    };
}

int phaseOf(const std::vector<BenchmarkPhase>& table, const PhaseKey& key)
{
    for (size_t p = 0; p < table.size(); ++p) {
        if (table[p].test == key.test && table[p].variant == key.variant && table[p].instances() == key.instances)
            return int(p);
    }
    throw std::invalid_argument("no benchmark phase '" + key.test + "', '" + key.variant + "', " +
                                std::to_string(key.instances) + " instances");
}
}

std::vector<BenchmarkRatio> makeRatioTable(const std::vector<BenchmarkPhase>& table,
                                           const std::vector<MaterialFrameRateGoal>& extendedMaterials)
{
    std::vector<BenchmarkRatio> ratios;
    for (const HeadlineRatio& row : headlineRatios())
        ratios.push_back({"headline", row.name, phaseOf(table, row.numerator), phaseOf(table, row.denominator), row.goal});
    const int reference = phaseOf(table, {phaseTest::materials, fullyTexturedRooms, 1});
    for (const MaterialFrameRateGoal& material : extendedMaterials) {
        ratios.push_back({"extended", material.materialName + " / fully textured rooms",
                          phaseOf(table, {phaseTest::materials, material.materialName, 1}), reference, material.goal});
    }
    // Rooms that follow the facade against the object-space rooms of the same form, on the
    // round tower: the tangent frame costs a few multiply-adds per pixel.
    for (size_t p = 0; p < table.size(); ++p) {
        const std::string& variant = table[p].variant;
        const std::string objectSpace = objectSpaceFormOf(variant);
        if (table[p].test != phaseTest::followingFacade || objectSpace == variant)
            continue;
        ratios.push_back({"extended", variant + " / object-space rooms, round tower", int(p),
                          phaseOf(table, {phaseTest::followingFacade, objectSpace, 1}), followingFacadeGoal});
    }
    // Each form with the user's rooms over the same form with the program's own.
    for (size_t p = 0; p < table.size(); ++p) {
        const std::string& variant = table[p].variant;
        if (table[p].test != phaseTest::ownRooms || variant.find(generatedRoomsSuffix) != std::string::npos)
            continue;
        ratios.push_back({"rooms", variant + " / the program's own rooms", int(p),
                          phaseOf(table, {phaseTest::ownRooms, variant + generatedRoomsSuffix, 1}), ownRoomsGoal});
    }
    // A building's phases follow one another, the reference first.
    for (size_t p = 0; p < table.size(); ++p) {
        if (table[p].test != phaseTest::userBuilding)
            continue;
        const size_t first = p;
        while (p + 1 < table.size() && table[p + 1].test == phaseTest::userBuilding &&
               table[p + 1].meshFile == table[first].meshFile)
            ++p;
        for (size_t q = first + 1; q <= p; ++q) {
            // An extended form keeps its share of the fully textured rooms' rate here too.
            float goal = fullyTexturedGoal;
            for (const MaterialFrameRateGoal& material : extendedMaterials) {
                // A facade-following form keeps the goal of its object-space form.
                if (objectSpaceFormOf(table[q].materialName) == material.materialName)
                    goal *= material.goal;
            }
            ratios.push_back({"building", table[q].materialName + " / " + table[first].materialName + " on " +
                              table[q].meshFile, int(q), int(first), goal});
        }
    }
    return ratios;
}

/*
 * Resolves a set's name to ascending phase numbers without repeats, each an index into the phase
 * table. Some sets are gathered from the ratios that carry their name, the others from the test
 * each table row belongs to.
 */
#include "phases/PhaseSets.h"

#include <algorithm>

std::vector<std::string> phaseSetNames()
{
    // A name added here needs a branch in namedPhaseSet too, or it resolves to an empty set.
    return {"all", "grid", "textured", "untextured", "earlyz", "materials", "headline", "extended", "rooms", "building"};
}

std::vector<int> namedPhaseSet(const std::vector<BenchmarkPhase>& table, const std::vector<BenchmarkRatio>& ratios,
                               const std::string& name)
{
    std::vector<int> phases;
    const int count = int(table.size());
    if (name == "headline" || name == "extended" || name == "rooms" || name == "building") {
        for (const BenchmarkRatio& ratio : ratios) {
            if (ratio.set == name)
                phases.insert(phases.end(), {ratio.numerator, ratio.denominator});
        }
        // unique drops only neighbours, hence the sort: ratios 5/2 and 7/2 give 5, 2, 7, 2, then
        // 2, 5, 7.
        std::sort(phases.begin(), phases.end());
        phases.erase(std::unique(phases.begin(), phases.end()), phases.end());
        return phases;
    }
    const char* test = name == "grid"         ? phaseTest::grid
                       : name == "textured"   ? phaseTest::textured
                       : name == "untextured" ? phaseTest::untextured
                       : name == "earlyz"     ? phaseTest::earlyZ
                       : name == "materials"  ? phaseTest::materials
                                              : nullptr;
    // "all" has no test either, and below that means every row; an unknown name gives an empty
    // list.
    if (name != "all" && !test)
        return phases;
    for (int p = 0; p < count; ++p) {
        if (!test || table[p].test == test)
            phases.push_back(p);
    }
    return phases;
}

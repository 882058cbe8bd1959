/*
 * Writes the phase and ratio tables as CSV, a heading line followed by one line for each entry.
 * The order of the writes must match the headings, since nothing else ties a value to its column.
 */
#include "phases/BenchmarkListing.h"

#include <algorithm>

#include "files/CsvField.h"
#include "phases/PhaseSets.h"

void writePhaseListing(std::ostream& out, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios, const std::vector<int>& phases)
{
    // The sets are worked out once over the whole table, so a phase's memberships do not depend on
    // which phases are listed.
    std::vector<std::pair<std::string, std::vector<int>>> sets;
    for (const std::string& name : phaseSetNames())
        sets.emplace_back(name, namedPhaseSet(table, ratios, name));

    out << "phase,test,variant,instances,mesh,material,wall_frequency,camera_path,seconds,warm_up_seconds,sets\n";
    for (int p : phases) {
        // Each number must be a valid index into the table; it is not checked here.
        const BenchmarkPhase& row = table[p];
        std::string memberships;
        for (const auto& set : sets) {
            // Names are joined by spaces to stay within one CSV field, as in "all grid".
            if (std::find(set.second.begin(), set.second.end(), p) != set.second.end())
                memberships += (memberships.empty() ? "" : " ") + set.first;
        }
        out << p << "," << csvField(row.test) << "," << csvField(row.variant) << "," << row.instances() << ","
            << csvField(row.meshFile) << "," << csvField(row.materialName) << "," << row.wallFrequency << ","
            << (row.orbitPath ? "orbit" : "straight") << "," << benchmarkPhaseSeconds << ","
            << benchmarkWarmUpSeconds << "," << memberships << "\n";
    }
}

void writeRatioListing(std::ostream& out, const std::vector<BenchmarkRatio>& ratios)
{
    out << "set,name,numerator,denominator,goal\n";
    for (const BenchmarkRatio& ratio : ratios) {
        out << csvField(ratio.set) << "," << csvField(ratio.name) << "," << ratio.numerator << ","
            << ratio.denominator << "," << ratio.goal << "\n";
    }
}

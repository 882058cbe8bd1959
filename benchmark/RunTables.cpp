/*
 * Writes the three tables of a run by formatting each listing in memory first and then handing it
 * to its file whole.
 */
#include "benchmark/RunTables.h"

#include <sstream>

#include "benchmark/ResultFile.h"
#include "phases/BenchmarkListing.h"

void writeRunTables(const std::vector<BenchmarkPhase>& table, const std::vector<BenchmarkRatio>& ratios,
                    const std::vector<int>& chosen)
{
    // The listing takes the phases to print as numbers, so the full table needs 0, 1, 2 and so on.
    std::vector<int> every(table.size());
    for (size_t p = 0; p < table.size(); ++p)
        every[p] = int(p);
    std::ostringstream phases, ratioRows, chosenPhases;
    writePhaseListing(phases, table, ratios, every);
    writeRatioListing(ratioRows, ratios);
    writePhaseListing(chosenPhases, table, ratios, chosen);
    // Each ResultFile is a temporary, destroyed at the end of its own statement.
    ResultFile("phase_table.csv").write(phases.str());
    ResultFile("ratio_table.csv").write(ratioRows.str());
    ResultFile("chosen_phases.csv").write(chosenPhases.str());
}

/*
 * Turns the text of a phase list into phase numbers, and those into the ratios they allow. The
 * list is split at commas, each item is read as a range, a number or a set name, in that order,
 * and the results are merged without repeats. What cannot be read ends the parse with
 * std::invalid_argument, so a caller never gets part of a list.
 */
#include "benchmark/PhaseList.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "phases/PhaseSets.h"

namespace {
bool isNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int phaseNumber(const std::string& text, int count)
{
    // The length is tested before std::stoi runs, so a long string of digits is refused here
    // instead of overflowing int. Leading zeros count towards the six digits.
    if (!isNumber(text) || text.size() > 6 || std::stoi(text) >= count)
        throw std::invalid_argument("'" + text + "' is not a phase number from 0 to " + std::to_string(count - 1));
    return std::stoi(text);
}

bool isSetName(const std::string& name)
{
    const std::vector<std::string> names = phaseSetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<int> phasesOfItem(const std::string& item, const std::vector<BenchmarkPhase>& table,
                              const std::vector<BenchmarkRatio>& ratios)
{
    const int count = int(table.size());
    // Any dash makes the item a range, split at the first one. "5-" and "1-2-3" both fail in
    // phaseNumber, as the part after the dash is not all digits.
    const size_t dash = item.find('-');
    if (dash != std::string::npos) {
        const int first = phaseNumber(item.substr(0, dash), count);
        const int last = phaseNumber(item.substr(dash + 1), count);
        if (last < first)
            throw std::invalid_argument("the range '" + item + "' runs backwards");
        std::vector<int> phases;
        for (int p = first; p <= last; ++p)
            phases.push_back(p);
        return phases;
    }
    if (isNumber(item))
        return {phaseNumber(item, count)};
    const std::vector<int> named = namedPhaseSet(table, ratios, item);
    // A known set that is empty for this table gets its own message, which for some sets names the
    // option that would fill it.
    if (named.empty() && isSetName(item))
        throw std::invalid_argument("the set '" + item + "' holds no phases" +
                                    (item == "extended"   ? " without --extended"
                                     : item == "building" ? " without a building read by --mesh"
                                     : item == "rooms"    ? " without --rooms and --extended"
                                                          : ""));
    if (named.empty())
        throw std::invalid_argument("'" + item + "' is neither a phase number, a range nor a named set");
    return named;
}

}

std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table,
                                const std::vector<BenchmarkRatio>& ratios)
{
    std::vector<int> phases;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        for (int p : phasesOfItem(item, table, ratios)) {
            // The first mention fixes a phase's position: "3,1-4" gives 3, 1, 2, 4.
            if (std::find(phases.begin(), phases.end(), p) == phases.end())
                phases.push_back(p);
        }
    }
    // Each item yields a phase or throws, so only an empty list gets here with nothing.
    if (phases.empty())
        throw std::invalid_argument("no phases in '" + list + "'");
    return phases;
}

std::vector<PairedRatio> ratiosOfPhases(const std::vector<int>& phases, const std::vector<BenchmarkRatio>& ratios)
{
    auto listed = [&](int p) { return std::find(phases.begin(), phases.end(), p) != phases.end(); };
    std::vector<PairedRatio> chosen;
    // The result follows the order of the ratio table, not of the list. Each entry keeps its row
    // in the full table, which still identifies the ratio after the others are left out.
    for (size_t row = 0; row < ratios.size(); ++row) {
        if (listed(ratios[row].numerator) && listed(ratios[row].denominator))
            chosen.push_back({int(row), ratios[row].numerator, ratios[row].denominator});
    }
    if (chosen.empty())
        throw std::invalid_argument("--paired measures ratios, and no ratio has both its phases in the list");
    return chosen;
}

#include "benchmark/BenchmarkOptions.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {
bool isNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int phaseNumber(const std::string& text, int count)
{
    if (!isNumber(text) || text.size() > 6 || std::stoi(text) >= count)
        throw std::invalid_argument("'" + text + "' is not a phase number from 0 to " + std::to_string(count - 1));
    return std::stoi(text);
}

std::vector<int> phasesOfItem(const std::string& item, const std::vector<BenchmarkPhase>& table)
{
    const int count = int(table.size());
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
    const std::vector<int> named = namedPhaseSet(table, item);
    if (named.empty())
        throw std::invalid_argument("'" + item + "' is neither a phase number, a range nor a named set");
    return named;
}
}

std::vector<int> parsePhaseList(const std::string& list, const std::vector<BenchmarkPhase>& table)
{
    std::vector<int> phases;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        for (int p : phasesOfItem(item, table)) {
            if (std::find(phases.begin(), phases.end(), p) == phases.end())
                phases.push_back(p);
        }
    }
    if (phases.empty())
        throw std::invalid_argument("no phases in '" + list + "'");
    return phases;
}

bool parseBenchmarkOptions(const std::vector<std::string>& arguments, const std::vector<BenchmarkPhase>& table,
                           BenchmarkSchedule& schedule)
{
    std::string list;
    std::string rounds = "1";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option != "--phases" && option != "--rounds")
            throw std::invalid_argument("unknown argument '" + option + "'");
        if (i + 1 == arguments.size())
            throw std::invalid_argument(option + " needs a value");
        (option == "--phases" ? list : rounds) = arguments[++i];
    }
    if (list.empty()) {
        if (arguments.empty())
            return false;
        throw std::invalid_argument("--rounds needs --phases");
    }
    if (!isNumber(rounds) || rounds.size() > 4 || std::stoi(rounds) < 1)
        throw std::invalid_argument("--rounds takes a whole number from 1, not '" + rounds + "'");
    schedule.phases = parsePhaseList(list, table);
    schedule.rounds = std::stoi(rounds);
    return true;
}

std::string benchmarkOptionsUsage()
{
    std::string sets;
    for (const std::string& name : phaseSetNames())
        sets += (sets.empty() ? "" : ", ") + name;
    return "usage: VantorelDemo [--phases LIST [--rounds K]]\n"
           "  --phases LIST  run these benchmark phases by themselves, then quit; LIST holds phase\n"
           "                 numbers, ranges and named sets separated by commas, e.g. 48,49,90-91\n"
           "                 (sets: " + sets + ")\n"
           "  --rounds K     run the listed phases K times, round by round (default 1)\n";
}

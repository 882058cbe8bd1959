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

bool isSetName(const std::string& name)
{
    const std::vector<std::string> names = phaseSetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<int> phasesOfItem(const std::string& item, const std::vector<BenchmarkPhase>& table,
                              const std::vector<BenchmarkRatio>& ratios)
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
    const std::vector<int> named = namedPhaseSet(table, ratios, item);
    if (named.empty() && isSetName(item))
        throw std::invalid_argument("the set '" + item + "' holds no phases" +
                                    (item == "extended" ? " without --extended" : item == "building" ? " without --mesh" : ""));
    if (named.empty())
        throw std::invalid_argument("'" + item + "' is neither a phase number, a range nor a named set");
    return named;
}

const std::string& valueOf(const std::vector<std::string>& arguments, size_t& i)
{
    if (i + 1 == arguments.size())
        throw std::invalid_argument(arguments[i] + " needs a value");
    return arguments[++i];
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
            if (std::find(phases.begin(), phases.end(), p) == phases.end())
                phases.push_back(p);
        }
    }
    if (phases.empty())
        throw std::invalid_argument("no phases in '" + list + "'");
    return phases;
}

bool asksForExtendedCatalogue(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), "--extended") != arguments.end();
}

std::vector<std::string> buildingFilesAskedFor(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--mesh")
            files.push_back(arguments[++i]);
    }
    return files;
}

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                   const std::vector<BenchmarkPhase>& table,
                                   const std::vector<BenchmarkRatio>& ratios)
{
    ProgramOptions options;
    std::optional<std::string> list;
    std::optional<std::string> rounds;
    std::optional<std::string> listed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--phases")
            list = valueOf(arguments, i);
        else if (option == "--rounds")
            rounds = valueOf(arguments, i);
        else if (option == "--list-phases")
            // Its list is optional: the next argument is one unless it is an option.
            listed = i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0 ? arguments[++i] : "all";
        else if (option == "--list-ratios")
            options.listRatios = true;
        else if (option == "--extended")
            options.extendedCatalogue = true;
        else if (option == "--mesh")
            options.buildingFiles.push_back(valueOf(arguments, i));
        else
            options.ignored.push_back(option);
    }
    if (listed && options.listRatios)
        throw std::invalid_argument("--list-phases and --list-ratios print one table each; give one of them");
    if (listed)
        options.listedPhases = parsePhaseList(*listed, table, ratios);
    if (rounds && !list)
        throw std::invalid_argument("--rounds needs --phases");
    if (rounds && (!isNumber(*rounds) || rounds->size() > 4 || std::stoi(*rounds) < 1))
        throw std::invalid_argument("--rounds takes a whole number from 1, not '" + *rounds + "'");
    if (list)
        options.schedule = BenchmarkSchedule{parsePhaseList(*list, table, ratios), rounds ? std::stoi(*rounds) : 1};
    return options;
}

std::string programOptionsUsage()
{
    std::string sets;
    for (const std::string& name : phaseSetNames())
        sets += (sets.empty() ? "" : ", ") + name;
    return "usage: VantorelDemo [--extended] [--mesh FILE ...] [--phases LIST [--rounds K] | --list-phases [LIST] | --list-ratios]\n"
           "  --phases LIST        run these benchmark phases by themselves, then quit; LIST holds phase\n"
           "                       numbers, ranges and named sets separated by commas, e.g. 48,49,90-91\n"
           "                       (sets: " + sets + ")\n"
           "  --rounds K           run the listed phases K times, round by round (default 1)\n"
           "  --list-phases [LIST] print the phases (default all) as CSV and quit\n"
           "  --list-ratios        print the ratios the benchmark is judged by as CSV and quit\n"
           "  --extended           add the extended materials after the others, measured after them\n"
           "  --mesh FILE          add your own building (.mesh, .gltf, .glb, .obj, .fbx, .dae) after the\n"
           "                       meshes, measured in the set 'building'; may repeat\n";
}

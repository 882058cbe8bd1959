/*
 * Turns the command line into a ProgramOptions in two passes and builds the help text. The first
 * pass reads the arguments from left to right, holds back values that can be judged only beside
 * other options, then checks the combinations, so the options may come in any order. The second
 * resolves the phase lists against the phase and ratio tables, which themselves depend on what the
 * first pass found. The checks here report bad input by throwing std::invalid_argument with a text
 * meant for the user. The helpers keep no state between calls.
 */
#include "benchmark/BenchmarkOptions.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "common/PhaseSets.h"
#include "export/BuildingExport.h"
#include "model/ImportInChild.h"
#include "model/ModelFormats.h"

namespace {
// Joins the form names with the separator between them and none at either end: forms A and B with
// ", " give "A, B". The error message passes a comma, the help text a newline with its indent.
std::string formNamesText(const std::string& separator)
{
    std::string text;
    for (const std::string& form : exportedForms())
        text += (text.empty() ? "" : separator) + form;
    return text;
}

// Digits alone count, so a sign, a space or a point makes it false. The empty check is needed
// because all_of is true for an empty range, and the lambda takes unsigned char because isdigit is
// undefined for negative values.
bool isNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Reads a zero-based index into a phase table of count rows, so the result can index the table
// directly.
int phaseNumber(const std::string& text, int count)
{
    // The order of the tests matters: stoi throws errors of its own on text without digits and on
    // overflow, so it runs after the digits are confirmed and the length is held to six. With 92
    // phases, "91" passes, while "92", "" and "1234567" are refused.
    if (!isNumber(text) || text.size() > 6 || std::stoi(text) >= count)
        throw std::invalid_argument("'" + text + "' is not a phase number from 0 to " + std::to_string(count - 1));
    return std::stoi(text);
}

// Tells whether a name is a known set even when that set holds no phases at present, which an
// empty result from namedPhaseSet cannot show.
bool isSetName(const std::string& name)
{
    const std::vector<std::string> names = phaseSetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Expands one item between commas, trying a range first, then a number, then a set name. It
// returns at least one phase or throws, and parsePhaseList relies on that.
std::vector<int> phasesOfItem(const std::string& item, const std::vector<BenchmarkPhase>& table,
                              const std::vector<BenchmarkRatio>& ratios)
{
    const int count = int(table.size());
    const size_t dash = item.find('-');
    // A dash anywhere makes the item a range, so a set whose name holds a dash could not be
    // reached from here. "90-91" splits into "90" and "91"; in "90-", "-91" or "1-2-3" one side is
    // not a number, and phaseNumber throws.
    if (dash != std::string::npos) {
        const int first = phaseNumber(item.substr(0, dash), count);
        const int last = phaseNumber(item.substr(dash + 1), count);
        // Equal ends are allowed: "5-5" gives the single phase 5.
        if (last < first)
            throw std::invalid_argument("the range '" + item + "' runs backwards");
        std::vector<int> phases;
        // Both ends are included, so "90-93" gives four phases.
        for (int p = first; p <= last; ++p)
            phases.push_back(p);
        return phases;
    }
    if (isNumber(item))
        return {phaseNumber(item, count)};
    // An empty set has two causes that deserve different messages: a known set that the present
    // options leave without phases, and a name that is no set at all. The known set must be tested
    // first, as the second test would catch both.
    const std::vector<int> named = namedPhaseSet(table, ratios, item);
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

// A plain decimal number, such as 2 or 0.5; -1 for anything else.
float plainDecimal(const std::string& text)
{
    // Checking every character before stof keeps out what stof would accept or half read: signs,
    // exponents, "nan", or "2s" read as 2. At least one digit is certain here, so stof finds a
    // number: ".5" and "1." pass, "1.2.3" and "." do not. The length limit counts the point, so
    // "0.333333" passes and one more digit is refused.
    const bool digits = !text.empty() && text.size() <= 8 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; }) &&
                        std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
    // The input can hold no minus sign, so -1 cannot be mistaken for a value the user gave.
    return digits ? std::stof(text) : -1.0f;
}

// Seconds as a plain decimal number.
float secondsOf(const std::string& option, const std::string& text, bool zeroAllowed)
{
    const float seconds = plainDecimal(text);
    // The -1 of unreadable text falls under the same test as a value out of range, so both get one
    // message.
    if (seconds < 0 || (seconds == 0 && !zeroAllowed))
        throw std::invalid_argument(option + " takes seconds " + (zeroAllowed ? "from 0" : "above 0") + ", not '" +
                                    text + "'");
    return seconds;
}

// A share of the camera path: from 0, below 1.
float shareOf(const std::string& option, const std::string& text)
{
    const float share = plainDecimal(text);
    // 1 is excluded and 0 allowed: "0.25" passes, "1" and "-0.5" throw.
    if (share < 0 || share >= 1)
        throw std::invalid_argument(option + " takes a share of the path from 0 and below 1, not '" + text + "'");
    return share;
}

// The ratios whose two phases were both listed.
std::vector<PairedRatio> ratiosOfPhases(const std::vector<int>& phases, const std::vector<BenchmarkRatio>& ratios)
{
    auto listed = [&](int p) { return std::find(phases.begin(), phases.end(), p) != phases.end(); };
    std::vector<PairedRatio> chosen;
    // Each chosen ratio keeps its row in the full table, not its place among the chosen ones,
    // because that row is what the results print and what the 'measure' command names. With phases
    // 48 and 49 listed, a ratio of 48 to 49 is kept and one of 48 to 90 is dropped.
    for (size_t row = 0; row < ratios.size(); ++row) {
        if (listed(ratios[row].numerator) && listed(ratios[row].denominator))
            chosen.push_back({int(row), ratios[row].numerator, ratios[row].denominator});
    }
    if (chosen.empty())
        throw std::invalid_argument("--paired measures ratios, and no ratio has both its phases in the list");
    return chosen;
}

// Steps i onto the value, so the caller's loop does not read it again as an option. The next
// argument is taken whatever it looks like, even with a leading dash. The returned reference
// points into arguments and lives as long as they do.
const std::string& valueOf(const std::vector<std::string>& arguments, size_t& i)
{
    if (i + 1 == arguments.size())
        throw std::invalid_argument(arguments[i] + " needs a value");
    return arguments[++i];
}
}

// The order given is kept because it becomes the order of measuring, and a repeat is dropped at
// its later place: "3,1-4" gives 3, 1, 2, 4. Spaces are not trimmed, so " 49" is not read as a
// number.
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
    // Every item yields a phase or throws, so this is reached with nothing only when the list
    // itself is empty.
    if (phases.empty())
        throw std::invalid_argument("no phases in '" + list + "'");
    return phases;
}

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    // Compares whole arguments wherever they stand, so a "--help" in the place of another option's
    // value counts too.
    const auto given = [&](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    // Returning before the main loop leaves every other field at its default and skips all the
    // checks below.
    if (given("--help") || given("-h")) {
        options.help = true;
        return options;
    }
    if (given("--version")) {
        options.version = true;
        return options;
    }
    // These values wait until the whole line is read, because their checks depend on options that
    // may come later: "--rounds 3 --phases 48" is as good as the reverse.
    std::optional<std::string> rounds;
    std::optional<std::string> roomBox;
    std::vector<std::pair<std::string, std::string>> blockOptions;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A reference to this argument, not to position i, so option still names the option after
        // valueOf has moved i on.
        const std::string& option = arguments[i];
        // When an option is repeated, the later value replaces the earlier one, except that --mesh
        // collects its files and a second --rooms throws; the branch for that second one must
        // stand before the one that stores the folder.
        if (option == "--phases")
            options.phaseList = valueOf(arguments, i);
        else if (option == "--rounds")
            rounds = valueOf(arguments, i);
        else if (option == "--list-phases")
            // Its list is optional: the next argument is one unless it is an option.
            options.listedPhaseList =
                i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0 ? arguments[++i] : "all";
        else if (option == "--list-ratios")
            options.listRatios = true;
        else if (option == "--list-keys")
            options.listKeys = true;
        else if (option == "--extended")
            options.extendedCatalogue = true;
        else if (option == "--no-dialog")
            options.noDialog = true;
        else if (option == "--paired")
            options.paired = true;
        else if (option == "--block-seconds" || option == "--settle-seconds" || option == "--max-seconds" ||
                 option == "--path-shift")
            blockOptions.emplace_back(option, valueOf(arguments, i));
        else if (option == "--mesh")
            options.buildingFiles.push_back(valueOf(arguments, i));
        else if (option == "--rooms" && options.roomSetFolder)
            throw std::invalid_argument("--rooms takes one folder");
        else if (option == "--rooms")
            options.roomSetFolder = valueOf(arguments, i);
        else if (option == "--export")
            options.exportFolder = valueOf(arguments, i);
        else if (option == "--export-mesh")
            options.exportMesh = valueOf(arguments, i);
        else if (option == "--export-form")
            options.exportForm = valueOf(arguments, i);
        else if (option == "--bake-room") {
            // The request is filled in a local and stored when both values are there. The second
            // value is checked by hand so the message can name the room file and the folder
            // together.
            RoomBakeRequest bake;
            bake.modelFile = valueOf(arguments, i);
            if (i + 1 == arguments.size())
                throw std::invalid_argument("--bake-room needs a room file and a folder to write the room set into");
            bake.outputFolder = arguments[++i];
            options.bakeRoom = bake;
        } else if (option == "--room-box")
            roomBox = valueOf(arguments, i);
        else
            options.ignored.push_back(option);
    }
    // A building or a room set of the user's own shows in the extended forms: the one
    // place that says so, for the program, its scripts and the benchmark driver alike.
    if (!options.buildingFiles.empty() || options.roomSetFolder)
        options.extendedCatalogue = true;
    // Each flag adds 1, so a sum above 1 means at least two listings were asked for.
    if (int(options.listedPhaseList.has_value()) + int(options.listRatios) + int(options.listKeys) > 1)
        throw std::invalid_argument("--list-phases, --list-ratios and --list-keys print one table each; give one of them");
    if ((!options.exportMesh.empty() || !options.exportForm.empty()) && !options.exportFolder)
        throw std::invalid_argument("--export-mesh and --export-form need --export");
    const std::vector<std::string> forms = exportedForms();
    if (!options.exportForm.empty() && std::find(forms.begin(), forms.end(), options.exportForm) == forms.end())
        throw std::invalid_argument("'" + options.exportForm + "' is not a form the export holds; the forms are: " +
                                    formNamesText(", "));
    if (roomBox && !options.bakeRoom)
        throw std::invalid_argument("--room-box needs --bake-room");
    // The check above has made sure bakeRoom holds a request, so it can be dereferenced here.
    if (roomBox)
        options.bakeRoom->box = parseRoomBox(*roomBox);
    // Without this check the rounds would be dropped silently, since resolvePhaseLists builds a
    // schedule from a phase list alone.
    if (rounds && !options.phaseList)
        throw std::invalid_argument("--rounds needs --phases");
    // At most four digits are converted, so the range is 1 to 9999 and stoi cannot overflow.
    if (rounds && (!isNumber(*rounds) || rounds->size() > 4 || std::stoi(*rounds) < 1))
        throw std::invalid_argument("--rounds takes a whole number from 1, not '" + *rounds + "'");
    if (options.paired && !options.phaseList)
        throw std::invalid_argument("--paired needs --phases");
    if (options.paired && rounds)
        throw std::invalid_argument("--paired measures until it is told to stop; give it no --rounds");
    // The message names the first such option on the line; their values are not looked at until
    // --paired is known to be there.
    if (!blockOptions.empty() && !options.paired)
        throw std::invalid_argument(blockOptions.front().first + " needs --paired");
    options.rounds = rounds ? std::stoi(*rounds) : 1;
    // The last branch needs no test, as --max-seconds is the one option left of the four
    // collected. A settle time of 0 is allowed, but a block or a limit of 0 seconds is refused.
    for (const auto& [option, value] : blockOptions) {
        if (option == "--block-seconds")
            options.blocks.blockSeconds = secondsOf(option, value, false);
        else if (option == "--settle-seconds")
            options.blocks.settleSeconds = secondsOf(option, value, true);
        else if (option == "--path-shift")
            options.blocks.pathShift = shareOf(option, value);
        else
            options.blocks.maxSeconds = secondsOf(option, value, false);
    }
    return options;
}

// Call it after the options are parsed and the tables built to match them: a set such as
// 'building' throws when the table lacks its phases.
void resolvePhaseLists(ProgramOptions& options, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios)
{
    if (options.listedPhaseList)
        options.listedPhases = parsePhaseList(*options.listedPhaseList, table, ratios);
    // Without --phases the schedule stays empty; a listing asked for has already been resolved
    // above.
    if (!options.phaseList)
        return;
    options.schedule = BenchmarkSchedule{parsePhaseList(*options.phaseList, table, ratios), options.rounds, {}};
    if (options.paired) {
        // The ratios go into a copy, so options.blocks keeps just what the command line gave.
        PairedBlocksOptions blocks = options.blocks;
        blocks.ratios = ratiosOfPhases(options.schedule->phases, ratios);
        options.schedule->paired = blocks;
    }
}

// Suits a caller whose tables are already settled, since they are passed in before the arguments
// have been read.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                   const std::vector<BenchmarkPhase>& table,
                                   const std::vector<BenchmarkRatio>& ratios)
{
    ProgramOptions options = parseProgramOptions(arguments);
    resolvePhaseLists(options, table, ratios);
    return options;
}

namespace {
std::string limitsText()
{
    // The figures come from a default-constructed ImportLimits, so the help text follows that type
    // and holds no second copy of them.
    const ImportLimits limits;
    std::ostringstream text;
    text << limits.seconds << " s and " << limits.megabytes << " MB";
    return text.str();
}
}

std::string programOptionsUsage()
{
    std::string sets;
    for (const std::string& name : phaseSetNames())
        sets += (sets.empty() ? "" : ", ") + name;
    // Neighbouring literals are joined by the compiler before any + applies, so each + needs a
    // std::string on one side. VANTOREL_README stands between literals without a +, so it must
    // expand to a string literal itself.
    return "usage: VantorelDemo [--no-dialog] [--extended] [--mesh FILE ...] [--rooms DIR] [--phases LIST [--rounds K | --paired [BLOCK OPTIONS]] |\n"
           "                    --list-phases [LIST] | --list-ratios]\n"
           "       VantorelDemo --export DIR (--mesh FILE | --export-mesh NAME) [--rooms DIR] [--export-form NAME]\n"
           "       VantorelDemo --bake-room FILE OUTDIR [--room-box x0,y0,z0,x1,y1,z1]\n"
           "       VantorelDemo --list-keys | --help | --version\n"
           "Without options it opens the configuration dialog, then the window; F5 starts the benchmark.\n"
           "  --phases LIST        run these benchmark phases by themselves, then quit; LIST holds phase\n"
           "                       numbers, ranges and named sets separated by commas, e.g. 48,49,90-91\n"
           "                       (sets: " + sets + ")\n"
           "  --rounds K           run the listed phases K times, round by round (default 1)\n"
           "  --paired             measure the ratios of the listed phases in blocks that alternate their two\n"
           "                       phases (A B, B A, ...) until a line 'stop' on stdin, the pipe on stdin closing\n"
           "                       or the limit; 'measure ROW...' narrows them to these rows of --list-ratios.\n"
           "                       Writes Blocks.csv (a line per block) and Frames.csv\n"
           "  --block-seconds S    with --paired: frames counted per block (default 1)\n"
           "  --settle-seconds S   with --paired: seconds dropped after each switch (default 0.25)\n"
           "  --max-seconds S      with --paired: stop after S seconds of blocks (default: no limit)\n"
           "  --path-shift F       with --paired: shift every pair's camera place along the path by F, from 0\n"
           "                       and below 1 (default 0), so that several program runs cover the path\n"
           "  --list-phases [LIST] print the phases (default all) as CSV and quit\n"
           "  --list-ratios        print the ratios the benchmark is judged by as CSV and quit\n"
           "  --no-dialog          start from the saved configuration (ogre.cfg) without the configuration\n"
           "                       dialog, as measuring runs and scripts do; refused when there is none\n"
           "  --extended           add the extended materials after the others, measured after them\n"
           "  --mesh FILE          add your own building (" + readExtensionsText() + ") after the\n"
           "                       meshes, with the extended materials, measured in the set 'building';\n"
           "                       may repeat. Each file is read in a child process of at most\n"
           "                       " + limitsText() + ";\n"
           "                       VANTOREL_IMPORT_SECONDS and VANTOREL_IMPORT_MB in the environment change them\n"
           "  --rooms DIR          show your own rooms (cube maps, pre-projected pictures, layers) in the\n"
           "                       extended forms (which it brings), measured against the program's rooms in\n"
           "                       the set 'rooms'\n"
           "  --export DIR         write the building (one --mesh FILE, or --export-mesh NAME of a built-in\n"
           "                       mesh) as glTF, its room pictures, every room form's shaders in GLSL, GLSL ES,\n"
           "                       HLSL and Metal, a description and a page that draws it (view.html) into the\n"
           "                       new or empty folder DIR, then quit\n"
           "  --export-form NAME   the form the description names and view.html draws first (default\n"
           "                       VT_DiffuseCube_FullyTexturedRooms_FollowingFacade); the forms:\n"
           "                       " + formNamesText("\n                       ") + "\n"
           "  --bake-room FILE OUTDIR\n"
           "                       bake a 3D room (.gltf, .glb, .obj, .fbx, .dae) into a room set in OUTDIR: its\n"
           "                       six cube-map faces, its pre-projected picture and rooms.json; no window shown\n"
           "  --room-box x0,y0,z0,x1,y1,z1\n"
           "                       with --bake-room: the room's box in the file's units (default: its bounds)\n"
           "  --list-keys          print the key bindings as CSV and quit\n"
           "  -h, --help           print this and quit\n"
           "  --version            print the program's version and quit\n"
           "Keys, options and where the results go: " VANTOREL_README "\n";
}

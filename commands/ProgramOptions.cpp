#include "commands/ProgramOptions.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <CLI/CLI.hpp>

#include "benchmark/PhaseList.h"
#include "phases/PhaseSets.h"
#include "export/BuildingExport.h"
#include "model/ImportInChild.h"
#include "model/ModelFormats.h"
#include "rooms/RoomModel.h"

namespace {
using Values = std::vector<std::string>;

// The commands an option belongs to, as bits of Command.
using Commands = unsigned;
constexpr Commands only(Command command) { return 1u << unsigned(command); }
// An option every command takes (a launcher or a script may add it to any line).
constexpr Commands anyCommand = ~0u;

// One option of the command line: what the parser takes, what it fills in and what --help says.
struct OptionRow {
    std::string flag;
    std::string alias;     // a short form, or empty
    std::string valueName; // empty: no value; "[LIST]": one that may be left out; "FILE OUTDIR": two
    std::string defaultValue; // what --help says for "{default}"; an optional value left out is this
    std::string help;         // its lines in the usage, without their indent
    Commands commands;        // without an option that picks one of them on the line, it is refused
    std::optional<Command> picks = std::nullopt; // the command it asks for
    std::string needs = {};         // another option it needs beside it
    std::string missingValues = {}; // for two values: what "needs ..." says when the second is missing
    void (*apply)(ProgramOptions&, const Values&) = nullptr; // none: picking its command is all it does
};

bool isNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A plain decimal number, such as 2 or 0.5; -1 for anything else.
float plainDecimal(const std::string& text)
{
    const bool digits = !text.empty() && text.size() <= 8 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; }) &&
                        std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
    return digits ? std::stof(text) : -1.0f;
}

// Seconds as a plain decimal number.
float secondsOf(const std::string& option, const std::string& text, bool zeroAllowed)
{
    const float seconds = plainDecimal(text);
    if (seconds < 0 || (seconds == 0 && !zeroAllowed))
        throw std::invalid_argument(option + " takes seconds " + (zeroAllowed ? "from 0" : "above 0") + ", not '" +
                                    text + "'");
    return seconds;
}

// A share of the camera path: from 0, below 1.
float shareOf(const std::string& option, const std::string& text)
{
    const float share = plainDecimal(text);
    if (share < 0 || share >= 1)
        throw std::invalid_argument(option + " takes a share of the path from 0 and below 1, not '" + text + "'");
    return share;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

std::string decimalText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string limitsText()
{
    const ImportLimits limits;
    std::ostringstream text;
    text << limits.seconds << " s and " << limits.megabytes << " MB";
    return text.str();
}

// The rows, in the order --help lists them.
std::vector<OptionRow> makeOptionRows()
{
    const ProgramOptions plain;
    const PairedBlocksOptions blocks;
    return {
        {"--phases", "", "LIST", "",
         "run these benchmark phases by themselves, then quit; LIST holds phase\n"
         "numbers, ranges and named sets separated by commas, e.g. 48,49,90-91\n"
         "(sets: " + joined(phaseSetNames(), ", ") + ")",
         only(Command::phases), Command::phases, "", "",
         [](ProgramOptions& o, const Values& v) { o.phaseList = v[0]; }},
        {"--rounds", "", "K", std::to_string(plain.rounds),
         "run the listed phases K times, round by round (default {default})", only(Command::phases), {}, "", "",
         [](ProgramOptions& o, const Values& v) {
             if (!isNumber(v[0]) || v[0].size() > 4 || std::stoi(v[0]) < 1)
                 throw std::invalid_argument("--rounds takes a whole number from 1, not '" + v[0] + "'");
             o.rounds = std::stoi(v[0]);
         }},
        {"--paired", "", "", "",
         "measure the ratios of the listed phases in blocks that alternate their two\n"
         "phases (A B, B A, ...) until a line 'stop' on stdin, the pipe on stdin closing\n"
         "or the limit; 'measure ROW...' narrows them to these rows of --list-ratios.\n"
         "Writes Blocks.csv (a line per block) and Frames.csv",
         only(Command::phases), {}, "", "", [](ProgramOptions& o, const Values&) { o.paired = true; }},
        {"--block-seconds", "", "S", decimalText(blocks.blockSeconds),
         "with --paired: frames counted per block (default {default})", only(Command::phases), {}, "--paired", "",
         [](ProgramOptions& o, const Values& v) { o.blocks.blockSeconds = secondsOf("--block-seconds", v[0], false); }},
        {"--settle-seconds", "", "S", decimalText(blocks.settleSeconds),
         "with --paired: seconds dropped after each switch (default {default})", only(Command::phases), {},
         "--paired", "",
         [](ProgramOptions& o, const Values& v) { o.blocks.settleSeconds = secondsOf("--settle-seconds", v[0], true); }},
        {"--max-seconds", "", "S", "no limit", "with --paired: stop after S seconds of blocks (default: {default})",
         only(Command::phases), {}, "--paired", "",
         [](ProgramOptions& o, const Values& v) { o.blocks.maxSeconds = secondsOf("--max-seconds", v[0], false); }},
        {"--path-shift", "", "F", decimalText(blocks.pathShift),
         "with --paired: shift every pair's camera place along the path by F, from 0\n"
         "and below 1 (default {default}), so that several program runs cover the path",
         only(Command::phases), {}, "--paired", "",
         [](ProgramOptions& o, const Values& v) { o.blocks.pathShift = shareOf("--path-shift", v[0]); }},
        {"--list-phases", "", "[LIST]", "all", "print the phases (default {default}) as CSV and quit",
         only(Command::listing), Command::listing, "", "",
         [](ProgramOptions& o, const Values& v) { o.listedPhaseList = v[0]; }},
        {"--list-ratios", "", "", "", "print the ratios the benchmark is judged by as CSV and quit",
         only(Command::listing), Command::listing, "", "", [](ProgramOptions& o, const Values&) { o.listRatios = true; }},
        {"--no-dialog", "", "", "",
         "start from the saved configuration (ogre.cfg) without the configuration\n"
         "dialog, as measuring runs and scripts do; refused when there is none",
         anyCommand, {}, "", "", [](ProgramOptions& o, const Values&) { o.noDialog = true; }},
        {"--extended", "", "", "", "add the extended materials after the others, measured after them", anyCommand, {},
         "", "", [](ProgramOptions& o, const Values&) { o.extendedCatalogue = true; }},
        // A building or a room set of the user's own shows in the extended forms: the one
        // place that says so, for the program, its scripts and the benchmark driver alike.
        {"--mesh", "", "FILE", "",
         "add your own building (" + readExtensionsText() + ") after the\n"
         "meshes, with the extended materials, measured in the set 'building';\n"
         "may repeat. Each file is read in a child process of at most\n" +
             limitsText() + ";\n"
             "VANTOREL_IMPORT_SECONDS and VANTOREL_IMPORT_MB in the environment change them",
         anyCommand, {}, "", "",
         [](ProgramOptions& o, const Values& v) {
             o.buildingFiles.push_back(v[0]);
             o.extendedCatalogue = true;
         }},
        {"--rooms", "", "DIR", "",
         "show your own rooms (cube maps, pre-projected pictures, layers) in the\n"
         "extended forms (which it brings), measured against the program's rooms in\n"
         "the set 'rooms'",
         anyCommand, {}, "", "",
         [](ProgramOptions& o, const Values& v) {
             if (o.roomSetFolder)
                 throw std::invalid_argument("--rooms takes one folder");
             o.roomSetFolder = v[0];
             o.extendedCatalogue = true;
         }},
        {"--export", "", "DIR", "",
         "write the building (one --mesh FILE, or --export-mesh NAME of a built-in\n"
         "mesh) as glTF, its room pictures, every room form's shaders in GLSL, GLSL ES,\n"
         "HLSL and Metal, a description and a page that draws it (view.html) into the\n"
         "new or empty folder DIR, then quit",
         only(Command::exportBuilding), Command::exportBuilding, "", "",
         [](ProgramOptions& o, const Values& v) { o.exportFolder = v[0]; }},
        {"--export-mesh", "", "NAME", "",
         "with --export: a mesh of the program's own to write instead of --mesh FILE,\n"
         "e.g. RoundTower.mesh",
         only(Command::exportBuilding), {}, "", "", [](ProgramOptions& o, const Values& v) { o.exportMesh = v[0]; }},
        {"--export-form", "", "NAME", defaultExportForm,
         "the form the description names and view.html draws first (default\n"
         "{default}); the forms:\n" +
             joined(exportedForms(), "\n"),
         only(Command::exportBuilding), {}, "", "",
         [](ProgramOptions& o, const Values& v) {
             const std::vector<std::string> forms = exportedForms();
             if (std::find(forms.begin(), forms.end(), v[0]) == forms.end())
                 throw std::invalid_argument("'" + v[0] + "' is not a form the export holds; the forms are: " +
                                             joined(forms, ", "));
             o.exportForm = v[0];
         }},
        {"--bake-room", "", "FILE OUTDIR", "",
         "bake a 3D room (.gltf, .glb, .obj, .fbx, .dae) into a room set in OUTDIR: its\n"
         "six cube-map faces, its pre-projected picture and rooms.json; no window shown.\n"
         "The file is read in a child process with --mesh's limits",
         only(Command::bakeRoom), Command::bakeRoom, "", "a room file and a folder to write the room set into",
         [](ProgramOptions& o, const Values& v) {
             RoomBakeRequest bake;
             bake.modelFile = v[0];
             bake.outputFolder = v[1];
             if (o.bakeRoom)
                 bake.box = o.bakeRoom->box;
             o.bakeRoom = bake;
         }},
        {"--room-box", "", "x0,y0,z0,x1,y1,z1", "its bounds",
         "with --bake-room: the room's box in the file's units (default: {default})", only(Command::bakeRoom), {}, "",
         "",
         [](ProgramOptions& o, const Values& v) {
             const RoomBox box = parseRoomBox(v[0]);
             if (!o.bakeRoom)
                 o.bakeRoom = RoomBakeRequest{};
             o.bakeRoom->box = box;
         }},
        {"--list-keys", "", "", "", "print the key bindings as CSV and quit", only(Command::listing), Command::listing,
         "", "", [](ProgramOptions& o, const Values&) { o.listKeys = true; }},
        {"--help", "-h", "", "", "print this and quit", anyCommand, Command::help, "", "",
         [](ProgramOptions& o, const Values&) { o.help = true; }},
        {"--version", "", "", "", "print the program's version and quit", anyCommand, Command::version, "", "",
         [](ProgramOptions& o, const Values&) { o.version = true; }},
    };
}

const std::vector<OptionRow>& optionRows()
{
    static const std::vector<OptionRow> rows = makeOptionRows();
    return rows;
}

const OptionRow* rowOf(const std::string& argument)
{
    for (const OptionRow& row : optionRows()) {
        if (argument == row.flag || (!row.alias.empty() && argument == row.alias))
            return &row;
    }
    return nullptr;
}

// How many values an option takes, and whether it may be left out.
size_t valueCount(const OptionRow& row)
{
    if (row.valueName.empty())
        return 0;
    return size_t(std::count(row.valueName.begin(), row.valueName.end(), ' ')) + 1;
}

bool valueOptional(const OptionRow& row)
{
    return !row.valueName.empty() && row.valueName.front() == '[';
}

struct GivenOption {
    const OptionRow* row;
    Values values;
};

bool isGiven(const std::vector<GivenOption>& given, const std::string& flag)
{
    return std::any_of(given.begin(), given.end(), [&](const GivenOption& g) { return g.row->flag == flag; });
}

// The option that asks for a command: what an option of that command needs beside it.
std::string pickerOf(Commands commands)
{
    for (const OptionRow& row : optionRows()) {
        if (row.picks && (commands & only(*row.picks)))
            return row.flag;
    }
    return "";
}

// The parser's complaint about an option whose values the line ran out before: ours, in the
// words the rows give. Only the line's last option can run out.
[[noreturn]] void refuseMissingValues(const std::vector<std::string>& arguments)
{
    for (size_t i = arguments.size(); i-- > 0;) {
        const std::string& argument = arguments[i];
        const OptionRow* row = rowOf(argument.substr(0, argument.find('='))); // "--phases=" gives no value either
        if (!row || valueOptional(*row) || (argument == row->flag && valueCount(*row) <= arguments.size() - 1 - i))
            continue;
        const bool noValue = argument == row->flag ? i + 1 == arguments.size() : argument.back() == '=';
        throw std::invalid_argument(row->flag + " needs " + (noValue ? std::string("a value") : row->missingValues));
    }
    throw std::invalid_argument("an option needs a value");
}

// Every option the line gives, with its values, in the line's order, parsed by CLI11 from the
// rows. A value is taken as it stands, even one that starts with '-'; what the rows do not
// know is kept in `ignored`.
std::vector<GivenOption> givenOptions(const std::vector<std::string>& arguments, std::vector<std::string>& ignored)
{
    CLI::App parser;
    parser.set_help_flag(); // --help is a row of ours, printed from the rows
    parser.allow_extras();
    std::vector<GivenOption> given;
    for (const OptionRow& row : optionRows()) {
        const std::string names = row.alias.empty() ? row.flag : row.alias + "," + row.flag;
        const int values = int(valueCount(row));
        CLI::Option* option = parser.add_option(names, [&given, &row](const CLI::results_t& results) {
            Values values = results;
            // An optional value left out comes as one empty result.
            if (valueOptional(row) && (values.empty() || values[0].empty()))
                values = {row.defaultValue};
            // An empty value leaves no result; the rows still see it, as given.
            values.resize(valueCount(row));
            given.push_back({&row, values});
            return true;
        });
        // An option of two values takes both as they stand, the second one too.
        if (valueOptional(row))
            option->expected(0, 1);
        else if (values > 0)
            option->type_size(values)->expected(1);
        else
            option->expected(0);
        option->trigger_on_parse();
    }
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        parser.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        refuseMissingValues(arguments);
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }
    ignored = parser.remaining();
    return given;
}

// Options that cannot stand together.
void refuseConflicts(const std::vector<GivenOption>& given)
{
    std::vector<std::string> tables;
    for (const OptionRow& row : optionRows()) {
        if (row.picks == Command::listing)
            tables.push_back(row.flag);
    }
    if (std::count_if(tables.begin(), tables.end(), [&](const std::string& flag) { return isGiven(given, flag); }) > 1)
        throw std::invalid_argument(joined({tables.begin(), tables.end() - 1}, ", ") + " and " + tables.back() +
                                    " print one table each; give one of them");
    if (isGiven(given, "--paired") && isGiven(given, "--rounds"))
        throw std::invalid_argument("--paired measures until it is told to stop; give it no --rounds");
}
}

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    // An option of every command line that picks a command of its own (--help, --version)
    // answers whatever else the line holds, malformed or not.
    const OptionRow* answering = nullptr;
    for (const std::string& argument : arguments) {
        const OptionRow* row = rowOf(argument);
        if (row && row->picks && row->commands == anyCommand && (!answering || *row->picks < *answering->picks))
            answering = row;
    }
    if (answering) {
        if (answering->apply)
            answering->apply(options, {});
        options.command = *answering->picks;
        return options;
    }
    std::vector<GivenOption> given = givenOptions(arguments, options.ignored);
    refuseConflicts(given);
    for (const GivenOption& option : given) {
        const OptionRow& row = *option.row;
        const std::string picker = pickerOf(row.commands);
        if (!row.picks && row.commands != anyCommand && !isGiven(given, picker))
            throw std::invalid_argument(row.flag + " needs " + picker);
    }
    for (const GivenOption& option : given) {
        if (!option.row->needs.empty() && !isGiven(given, option.row->needs))
            throw std::invalid_argument(option.row->flag + " needs " + option.row->needs);
    }
    for (const GivenOption& option : given) {
        if (option.row->apply)
            option.row->apply(options, option.values);
        if (option.row->picks && *option.row->picks < options.command)
            options.command = *option.row->picks;
    }
    return options;
}

void resolvePhaseLists(ProgramOptions& options, const std::vector<BenchmarkPhase>& table,
                       const std::vector<BenchmarkRatio>& ratios)
{
    if (options.listedPhaseList)
        options.listedPhases = parsePhaseList(*options.listedPhaseList, table, ratios);
    if (!options.phaseList)
        return;
    options.schedule = BenchmarkSchedule{parsePhaseList(*options.phaseList, table, ratios), options.rounds, {}};
    if (options.paired) {
        PairedBlocksOptions blocks = options.blocks;
        blocks.ratios = ratiosOfPhases(options.schedule->phases, ratios);
        options.schedule->paired = blocks;
    }
}

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                   const std::vector<BenchmarkPhase>& table,
                                   const std::vector<BenchmarkRatio>& ratios)
{
    ProgramOptions options = parseProgramOptions(arguments);
    resolvePhaseLists(options, table, ratios);
    return options;
}

namespace {
// Where the help of every option starts.
const size_t helpColumn = 23;

std::string usageLines(const OptionRow& row)
{
    std::string left = "  " + (row.alias.empty() ? "" : row.alias + ", ") + row.flag +
                       (row.valueName.empty() ? "" : " " + row.valueName);
    left += left.size() < helpColumn ? std::string(helpColumn - left.size(), ' ')
                                     : "\n" + std::string(helpColumn, ' ');
    std::string help = row.help;
    const size_t placeholder = help.find("{default}");
    if (placeholder != std::string::npos)
        help.replace(placeholder, std::string("{default}").size(), row.defaultValue);
    std::string lines = left;
    for (const char c : help)
        lines += c == '\n' ? "\n" + std::string(helpColumn, ' ') : std::string(1, c);
    return lines + "\n";
}
}

std::string programOptionsUsage()
{
    std::string usage =
        "usage: VantorelDemo [--no-dialog] [--extended] [--mesh FILE ...] [--rooms DIR] [--phases LIST [--rounds K | --paired [BLOCK OPTIONS]] |\n"
        "                    --list-phases [LIST] | --list-ratios]\n"
        "       VantorelDemo --export DIR (--mesh FILE | --export-mesh NAME) [--rooms DIR] [--export-form NAME]\n"
        "       VantorelDemo --bake-room FILE OUTDIR [--room-box x0,y0,z0,x1,y1,z1]\n"
        "       VantorelDemo --list-keys | --help | --version\n"
        "Without options it opens the configuration dialog, then the window; F5 starts the benchmark.\n";
    for (const OptionRow& row : optionRows())
        usage += usageLines(row);
    return usage + "Keys, options and where the results go: " VANTOREL_README "\n";
}

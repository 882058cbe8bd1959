/*
 * Checks the phase table, the ratio table built from it, the named phase sets, the command-line
 * parser and the two CSV listings against each other and against literal phase numbers. Most tests
 * start from a Tables object, which builds the phases first and then the ratios, whose numerators
 * and denominators are indexes into those phases. The parser tests hand such a pair of tables to
 * parseProgramOptions and compare the returned options, or the text of the std::invalid_argument
 * it throws. The listing tests write a table to a string stream, split the text back into fields
 * and compare them with the table.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "CatalogueRows.h"
#include "TestDemo.h"
#include "phases/BenchmarkListing.h"
#include "commands/ProgramOptions.h"
#include "phases/PhaseSets.h"
#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"
#include "common/ExtendedCatalogue.h"

// The phase table, its ratios and the choice of phases, from the catalogues of a demo
// that is constructed but not started.

namespace {
// Takes the same two catalogues in the same order as Tables(false), so a phase number means the
// same scene in both.
std::vector<BenchmarkPhase> tableOf(const TestDemo& demo)
{
    return makePhaseTable(demo.benchmarkMeshes(), demo.materialNames());
}

// Keeps the order of the catalogue, though the lookup that uses it asks only whether a name is
// present.
std::vector<std::string> meshFilesOf(const TestDemo& demo)
{
    std::vector<std::string> files;
    for (const BenchmarkMesh& mesh : demo.benchmarkMeshes())
        files.push_back(mesh.meshFile);
    return files;
}

// The tables of the plain catalogue, or of one with the extended materials after it.
struct Tables {
    // The extended materials are appended behind the plain ones, so the plain phases keep their
    // numbers and the new ones start at expectedPhaseCount(). The demo is gone when the
    // constructor returns, so the tables have to own whatever they show.
    explicit Tables(bool extended)
    {
        TestDemo demo;
        std::vector<std::string> materials = demo.materialNames();
        if (extended) {
            for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
                materials.push_back(row.materialName);
        }
        phases = makePhaseTable(demo.benchmarkMeshes(), materials);
        // This needs the finished phases, because a ratio stores the numbers of its two phases.
        // Without extended goals the table holds the five headline ratios alone.
        ratios = makeRatioTable(phases, extended ? extendedMaterialGoals() : std::vector<MaterialFrameRateGoal>());
    }
    std::vector<BenchmarkPhase> phases;
    // Numerator and denominator index the phases of this same object. Paired with the phases of
    // another Tables they could point past the end.
    std::vector<BenchmarkRatio> ratios;
};

// A line of CSV as Python's csv module splits it.
std::vector<std::string> csvFields(const std::string& line)
{
    // Starting with one empty field keeps fields.back() valid from the first character on, and
    // makes an empty line one empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one. For the text "a""b" the first quote opens
        // the field, the pair in the middle adds a single quote by stepping i past its second
        // half, and the last one closes it, which leaves a"b. This test has to come before the
        // plain quote test, which would drop both halves.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // A comma opens a new field at once, so a line that ends in one yields a last, empty field:
    // "a," gives "a" and "".
    return fields;
}

// Lines are split before quotes are looked at, so a quoted field must not hold a line feed; it
// would come back as two rows.
std::vector<std::vector<std::string>> csvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(csvFields(line));
    return rows;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Both ends are included: range(0, 49) has 50 entries. It is empty when last is below first.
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
    // Stops the test on a wrong length, since the count is what every phase number written out in
    // the tests below rests on.
    ASSERT_EQ(table.size(), size_t(expectedPhaseCount()));
    for (size_t p = 0; p < table.size(); ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        EXPECT_TRUE(contains(meshFilesOf(demo), table[p].meshFile)) << table[p].meshFile;
        // An empty name is allowed and means the phase names no material, as phase 48, the
        // polygonized grid, does. Only a name that is given has to be in the catalogue.
        if (!table[p].materialName.empty())
            EXPECT_TRUE(contains(demo.materialNames(), table[p].materialName)) << table[p].materialName;
    }
}

TEST(PhaseSelection, ReorderedCataloguesMeasureTheSameScenes)
{
    // The fixed phases name their meshes and materials and the buildings and the orbit
    // are found by their roles, so a reordered catalogue leaves them as they were.
    TestDemo demo;
    // Both catalogues are copied before they are reordered, so tableOf(demo) further down still
    // sees the demo's own order.
    std::vector<BenchmarkMesh> meshes = demo.benchmarkMeshes();
    std::vector<std::string> materials = demo.materialNames();
    // Moves the first two meshes to the end: a, b, c, d becomes c, d, a, b. The catalogue must
    // hold at least two meshes for the iterator to be valid.
    std::rotate(meshes.begin(), meshes.begin() + 2, meshes.end());
    std::reverse(materials.begin(), materials.end());
    const std::vector<BenchmarkPhase> original = tableOf(demo);
    const std::vector<BenchmarkPhase> reordered = makePhaseTable(meshes, materials);
    // Only the phases below fixedPhaseCount are compared. Those from there on follow the order of
    // the material catalogue and do change with it.
    for (int p = 0; p < fixedPhaseCount; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        EXPECT_EQ(reordered[p].meshFile, original[p].meshFile);
        EXPECT_EQ(reordered[p].materialName, original[p].materialName);
        EXPECT_EQ(reordered[p].variant, original[p].variant);
    }
    // The first phase after the fixed ones shows the first material of the list passed in, here
    // the one that was last before the reversal. This also shows that the new order really reached
    // the table.
    EXPECT_EQ(reordered[fixedPhaseCount].materialName, materials[0]);
}

TEST(PhaseSelection, NamedSets)
{
    const Tables plain(false);
    const Tables extended(true);
    // The ten phases of the five headline ratios, in ascending order rather than by ratio: 48 and
    // 49, 50 and 69, 70 and 89, 90 and 91, 95 and 105.
    const std::vector<int> headline = {48, 49, 50, 69, 70, 89, 90, 91, 95, 105};
    const int last = expectedPhaseCount() - 1;
    // With n extended materials the added phases are last + 1 to last + n.
    const int extendedLast = last + int(extendedMaterialCatalogueRows().size());
    std::vector<int> extendedSet = range(last + 1, extendedLast);
    // Phase 105 goes in front because the set is in ascending order. It belongs to the set as the
    // denominator of each extended ratio, though it is itself a phase of the plain catalogue.
    extendedSet.insert(extendedSet.begin(), 105);
    const std::tuple<const Tables*, const char*, std::vector<int>> cases[] = {
        {&plain, "headline", headline},
        {&plain, "all", range(0, last)},
        {&plain, "grid", range(0, 49)},
        {&plain, "textured", range(50, 69)},
        {&plain, "untextured", range(70, 89)},
        {&plain, "earlyz", {90, 91}},
        {&plain, "materials", range(fixedPhaseCount, last)},
        {&plain, "extended", {}},
        {&plain, "nothing", {}},
        // The extended materials follow the catalogue's; their ratios divide by phase 105.
        {&extended, "headline", headline},
        {&extended, "all", range(0, extendedLast)},
        {&extended, "materials", range(fixedPhaseCount, extendedLast)},
        {&extended, "extended", extendedSet},
    };
    // An unknown name gives an empty set instead of an error, just as "extended" does on the plain
    // tables. The parser therefore has to tell the two apart itself, and it refuses them with
    // different messages.
    for (const auto& [tables, name, phases] : cases)
        EXPECT_EQ(namedPhaseSet(tables->phases, tables->ratios, name), phases) << name;
}

TEST(PhaseSelection, RatiosNameTheirPhasesByWhatTheyShow)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        const Tables tables(extended);
        // Must be fatal: the loops below index the ratios by position, the first five as headline
        // ratios and the rest as rows of the extended catalogue.
        ASSERT_EQ(tables.ratios.size(), extended ? 5u + extendedMaterialCatalogueRows().size() : 5u);
        struct Side {
            const char* test;
            const char* variant;
            int instances;
        };
        // The report's five ratios, in its order, with their goals.
        const std::tuple<const char*, Side, Side, float> headline[] = {
            {"Vantorelled / polygonized at 25x25", {phaseTest::grid, "VT", 625}, {phaseTest::grid, "polygonized", 625},
             5.0f},
            {"frequency 200 / 10, untextured", {phaseTest::untextured, "200", 1}, {phaseTest::untextured, "10", 1},
             0.95f},
            {"frequency 200 / 10, textured", {phaseTest::textured, "200", 1}, {phaseTest::textured, "10", 1}, 0.85f},
            {"fully textured rooms / VT_DiffuseCube", {phaseTest::materials, "VT_DiffuseCube_FullyTexturedRooms", 1},
             {phaseTest::materials, "VT_DiffuseCube", 1}, 0.7f},
            {"early z-out on / off", {phaseTest::earlyZ, "Early z-out on", 1}, {phaseTest::earlyZ, "Early z-out off", 1},
             1.3f},
        };
        // Looks a phase up by its number and compares what it shows, so the test holds the ratio
        // table to scenes instead of numbers. An ASSERT in here leaves only the lambda; it keeps a
        // bad number from indexing the table, and the test goes on with the next check.
        const auto expectShows = [&](int phase, const Side& side) {
            ASSERT_GE(phase, 0);
            ASSERT_LT(phase, int(tables.phases.size()));
            EXPECT_EQ(tables.phases[phase].test, side.test);
            EXPECT_EQ(tables.phases[phase].variant, side.variant);
            EXPECT_EQ(tables.phases[phase].instances(), side.instances);
        };
        for (size_t i = 0; i < std::size(headline); ++i) {
            const auto& [name, numerator, denominator, goal] = headline[i];
            const BenchmarkRatio& ratio = tables.ratios[i];
            SCOPED_TRACE(name);
            EXPECT_EQ(ratio.set, "headline");
            EXPECT_EQ(ratio.name, name);
            expectShows(ratio.numerator, numerator);
            expectShows(ratio.denominator, denominator);
            // Compared exactly, so the table has to carry a goal through unchanged.
            EXPECT_EQ(ratio.goal, goal);
        }
        // Ratio 5 belongs to row 0 of the extended catalogue, ratio 6 to row 1 and so on. On the
        // plain tables there are exactly five ratios and the loop does not run.
        for (size_t i = 5; i < tables.ratios.size(); ++i) {
            const ExtendedMaterialEntry& row = extendedMaterialCatalogueRows()[i - 5];
            const BenchmarkRatio& ratio = tables.ratios[i];
            SCOPED_TRACE(row.materialName);
            EXPECT_EQ(ratio.set, "extended");
            EXPECT_EQ(ratio.name, row.materialName + " / fully textured rooms");
            expectShows(ratio.numerator, {phaseTest::materials, row.materialName.c_str(), 1});
            expectShows(ratio.denominator, {phaseTest::materials, "VT_DiffuseCube_FullyTexturedRooms", 1});
            EXPECT_EQ(ratio.goal, row.frameRateGoal);
        }
    }
}

TEST(PhaseSelection, CommandLines)
{
    const Tables tables(false);
    // When asked is false, the empty phase list and 0 rounds stand for a schedule that is absent.
    struct Case {
        std::vector<std::string> arguments;
        bool asked;
        std::vector<int> phases;
        int rounds;
        std::vector<std::string> ignored;
    };
    const std::vector<int> headline = {48, 49, 50, 69, 70, 89, 90, 91, 95, 105};
    const int last = expectedPhaseCount() - 1;
    // Derived from the table's length, so the cases on the last valid number and the first invalid
    // one move along when the catalogue grows.
    const std::string lastText = std::to_string(last);
    const std::string pastLastText = std::to_string(last + 1);
    // A list keeps the order in which phases are first named and drops repeats. In
    // "91,earlyz,0-1,91" the set earlyz brings 90 and 91, of which only 90 is new, then the range
    // adds 0 and 1, and the final 91 adds nothing: 91, 90, 0, 1. Rounds default to 1 once phases
    // are given.
    const Case cases[] = {
        {{}, false, {}, 0, {}},
        {{"--phases", "48,49,90-91"}, true, {48, 49, 90, 91}, 1, {}},
        {{"--rounds", "3", "--phases", "headline"}, true, headline, 3, {}},
        {{"--phases", "91,earlyz,0-1,91"}, true, {91, 90, 0, 1}, 1, {}},
        {{"--phases", lastText, "--rounds", "5"}, true, {last}, 5, {}},
        // What the program does not know (a desktop launcher's additions) is left aside.
        {{"--full"}, false, {}, 0, {"--full"}},
        {{"-psn_0_42", "--phases", "92", "/home/someone/file.txt"}, true, {92}, 1, {"-psn_0_42", "/home/someone/file.txt"}},
        // The parser takes an option's value after '=' too; the last of a repeated option counts.
        {{"--phases=92", "--rounds=2"}, true, {92}, 2, {}},
        {{"--phases=92", "--rounds", "2", "--phases", "93"}, true, {93}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramOptions options = parseProgramOptions(c.arguments, tables.phases, tables.ratios);
        EXPECT_EQ(options.schedule.has_value(), c.asked);
        // The schedule is optional, so an absent one is mapped to the empty list and 0 rounds
        // instead of being dereferenced.
        EXPECT_EQ(options.schedule ? options.schedule->phases : std::vector<int>(), c.phases);
        EXPECT_EQ(options.schedule ? options.schedule->rounds : 0, c.rounds);
        EXPECT_EQ(options.ignored, c.ignored);
        EXPECT_FALSE(options.listedPhases || options.listRatios);
    }

    // A malformed value of the program's own options stops it, saying what is allowed.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--phases", pastLastText}, "'" + pastLastText + "' is not a phase number from 0 to " + lastText},
        {{"--phases", "5-3"}, "the range '5-3' runs backwards"},
        {{"--phases", "fast"}, "'fast' is neither a phase number, a range nor a named set"},
        {{"--phases", "1,,x"}, "'' is neither a phase number"},
        {{"--phases"}, "--phases needs a value"},
        {{"--rounds", "2"}, "--rounds needs --phases"},
        {{"--phases", "1", "--rounds", "0"}, "--rounds takes a whole number from 1, not '0'"},
        {{"--phases", "-1"}, "'' is not a phase number"},
        {{"--phases", "1", "--rounds", "two"}, "--rounds takes a whole number from 1, not 'two'"},
        {{"--phases", ""}, "no phases in ''"},
        {{"--phases", "1", "--rounds"}, "--rounds needs a value"},
        {{"--phases", "extended"}, "the set 'extended' holds no phases without --extended"},
        {{"--list-phases", "999"}, "'999' is not a phase number from 0 to " + lastText},
        {{"--list-phases", "--list-ratios"}, "give one of them"},
        {{"--bake-room"}, "--bake-room needs a value"},
        {{"--bake-room", "room.obj"}, "--bake-room needs a room file and a folder to write the room set into"},
        {{"--room-box", "0,0,0,1,1,1"}, "--room-box needs --bake-room"},
        {{"--bake-room", "room.obj", "set", "--room-box", "1,2,3"}, "--room-box takes six numbers x0,y0,z0,x1,y1,z1, not '1,2,3'"},
        {{"--bake-room", "room.obj", "set", "--room-box", "0,0,0,1,nan,1"}, "--room-box takes six numbers"},
        {{"--bake-room", "room.obj", "set", "--room-box", "0,0,0,1,1,1,"}, "--room-box takes six numbers"},
        {{"--bake-room", "room.obj", "set", "--room-box", "0,0,0,1,0,1"}, "--room-box needs x1 > x0, y1 > y0 and z1 > z0"},
        // An option of one command only is refused without the option that picks it.
        {{"--export-mesh", "RoundTower.mesh"}, "--export-mesh needs --export"},
        {{"--bake-room", "room.obj", "set", "--export-form", "VT_DiffuseCube_FullyTexturedRooms"},
         "--export-form needs --export"},
        {{"--rooms", "a", "--rooms", "b"}, "--rooms takes one folder"},
    };
    // Each message is matched as a part of the whole text. Items of a list are read from left to
    // right and the first bad one is reported, so "1,,x" complains about the empty item and not
    // about x. A leading minus is read as a range without a start, which is why "-1" is refused
    // over an empty number.
    for (const auto& [arguments, message] : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        try {
            parseProgramOptions(arguments, tables.phases, tables.ratios);
            // Reached only if the parser did not throw. The failure is not fatal, so the remaining
            // lines are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(PhaseSelection, BakeRoomCommandLines)
{
    const Tables tables(false);
    struct Case {
        std::vector<std::string> arguments;
        std::string file, folder;
        // Low corner first, then high corner, in the order of the six numbers after --room-box.
        std::optional<std::pair<Ogre::Vector3, Ogre::Vector3>> box;
    };
    // The two words after --bake-room are taken by position, whatever they look like. In the
    // second case "--rooms" is the output folder and not the option of that name, hence the check
    // below that no room set folder was set. Spaces and a trailing slash are kept as typed.
    const Case cases[] = {
        {{"--bake-room", "kitchen.glb", "hotel/"}, "kitchen.glb", "hotel/", std::nullopt},
        {{"--room-box", "-1,0,-2.5,1,3,2.5", "--bake-room", "a b.obj", "--rooms"}, "a b.obj", "--rooms",
         std::make_pair(Ogre::Vector3(-1, 0, -2.5f), Ogre::Vector3(1, 3, 2.5f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramOptions options = parseProgramOptions(c.arguments, tables.phases, tables.ratios);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(options.bakeRoom);
        EXPECT_EQ(options.bakeRoom->modelFile, c.file);
        EXPECT_EQ(options.bakeRoom->outputFolder, c.folder);
        EXPECT_EQ(options.bakeRoom->box.has_value(), c.box.has_value());
        // If only one side has a box, the line above has already reported it, and there is nothing
        // to compare.
        if (c.box && options.bakeRoom->box) {
            EXPECT_EQ(options.bakeRoom->box->low, c.box->first);
            EXPECT_EQ(options.bakeRoom->box->high, c.box->second);
        }
        EXPECT_FALSE(options.schedule);
        EXPECT_FALSE(options.roomSetFolder);
    }
}

TEST(PhaseSelection, ListingOptions)
{
    const Tables plain(false);
    const Tables extended(true);
    const int last = expectedPhaseCount() - 1;
    std::vector<int> extendedSet = range(last + 1, last + int(extendedMaterialCatalogueRows().size()));
    extendedSet.insert(extendedSet.begin(), 105);
    struct Case {
        const Tables* tables;
        std::vector<std::string> arguments;
        // No value means that no phase listing was asked for, which differs from a listing of no
        // phases.
        std::optional<std::vector<int>> listed;
        bool ratios;
        bool extendedCatalogue;
    };
    // Without a value --list-phases lists the whole table, and an option that follows, such as
    // --extended, is not taken for its value. The third case gives --extended together with the
    // plain tables: the flag is reported, but the list still covers only the tables passed in.
    // Choosing tables that fit the flag is up to the caller.
    const Case cases[] = {
        {&plain, {"--list-phases"}, range(0, last), false, false},
        {&plain, {"--list-phases", "headline"}, std::vector<int>{48, 49, 50, 69, 70, 89, 90, 91, 95, 105}, false, false},
        {&plain, {"--list-phases", "--extended"}, range(0, last), false, true},
        {&extended, {"--extended", "--list-phases", "extended"}, extendedSet, false,
         true},
        {&plain, {"--list-ratios"}, std::nullopt, true, false},
        {&extended, {"--list-ratios", "--extended"}, std::nullopt, true, true},
        // The user's own building or rooms come with the extended forms, without being asked.
        {&plain, {"--list-ratios", "--mesh", "tower.obj"}, std::nullopt, true, true},
        {&plain, {"--rooms", "set", "--list-ratios"}, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramOptions options = parseProgramOptions(c.arguments, c.tables->phases, c.tables->ratios);
        EXPECT_EQ(options.listedPhases, c.listed);
        EXPECT_EQ(options.listRatios, c.ratios);
        EXPECT_EQ(options.extendedCatalogue, c.extendedCatalogue);
        EXPECT_FALSE(options.schedule);
        // Everything in these lines is an option the parser knows, so nothing may land among the
        // ignored words.
        EXPECT_TRUE(options.ignored.empty());
    }
}

TEST(PhaseSelection, PhaseListingHoldsTheTableRowByRow)
{
    // The order of these names is also the order in which the sets column lists them.
    const std::vector<std::string> setNames = phaseSetNames();
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        const Tables tables(extended);
        const std::vector<int> all = range(0, int(tables.phases.size()) - 1);
        std::ostringstream out;
        writePhaseListing(out, tables.phases, tables.ratios, all);
        const auto rows = csvRows(out.str());
        // One heading and one row per phase, so phase p stands in row p + 1. The indexing below
        // relies on this count.
        ASSERT_EQ(rows.size(), tables.phases.size() + 1);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"phase", "test", "variant", "instances", "mesh", "material",
                                                     "wall_frequency", "camera_path", "seconds", "warm_up_seconds",
                                                     "sets"}));
        for (int p : all) {
            const BenchmarkPhase& phase = tables.phases[p];
            const std::vector<std::string>& row = rows[size_t(p) + 1];
            SCOPED_TRACE("phase " + std::to_string(p));
            ASSERT_EQ(row.size(), 11u);
            // A stream writes 0 as "0", where std::to_string would give "0.000000" for a
            // floating-point number, so the expected text has to be made with a stream too.
            std::ostringstream frequency;
            frequency << phase.wallFrequency;
            EXPECT_EQ(row[0], std::to_string(p));
            EXPECT_EQ(row[1], phase.test);
            EXPECT_EQ(row[2], phase.variant);
            EXPECT_EQ(row[3], std::to_string(phase.instances()));
            EXPECT_EQ(row[4], phase.meshFile);
            EXPECT_EQ(row[5], phase.materialName);
            EXPECT_EQ(row[6], frequency.str());
            EXPECT_EQ(row[7], phase.orbitPath ? "orbit" : "straight");
            EXPECT_EQ(row[8], "6");
            EXPECT_EQ(row[9], "1");
            std::string sets;
            // Rebuilds the column from the set lookup: the names of the sets that hold the phase,
            // separated by single spaces. Phase 48 is in three of them and gives "all grid
            // headline".
            for (const std::string& name : setNames) {
                const std::vector<int> members = namedPhaseSet(tables.phases, tables.ratios, name);
                if (std::find(members.begin(), members.end(), p) != members.end())
                    sets += (sets.empty() ? "" : " ") + name;
            }
            EXPECT_EQ(row[10], sets);
        }
        // A few rows as a reader of the listing sees them.
        EXPECT_EQ(rows[49], (std::vector<std::string>{"48", phaseTest::grid, "polygonized", "625",
                                                      "PolygonedBuilding.mesh", "", "0", "straight", "6", "1",
                                                      "all grid headline"}));
        // Row numbers are one above phase numbers: this is phase 50, and the next two lines look
        // at phases 91 and 105.
        EXPECT_EQ(rows[51][10], "all textured headline");
        EXPECT_EQ(rows[92][7], "orbit");
        // Phase 105 joins the extended set only when there are extended ratios to divide by it.
        EXPECT_EQ(rows[106][10], extended ? "all materials headline extended" : "all materials headline");
    }
}

TEST(PhaseSelection, RatioListingHoldsTheRatioTable)
{
    // The extended tables put both kinds of ratio, headline and extended, through the listing.
    const Tables tables(true);
    std::ostringstream out;
    writeRatioListing(out, tables.ratios);
    const auto rows = csvRows(out.str());
    ASSERT_EQ(rows.size(), tables.ratios.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"set", "name", "numerator", "denominator", "goal"}));
    for (size_t i = 0; i < tables.ratios.size(); ++i) {
        const BenchmarkRatio& ratio = tables.ratios[i];
        SCOPED_TRACE(ratio.name);
        // Has to stop the test, as the five fields are read by index next. An unquoted comma in a
        // name would show up here as a sixth field.
        ASSERT_EQ(rows[i + 1].size(), 5u);
        EXPECT_EQ(rows[i + 1][0], ratio.set);
        EXPECT_EQ(rows[i + 1][1], ratio.name);
        EXPECT_EQ(std::stoi(rows[i + 1][2]), ratio.numerator);
        EXPECT_EQ(std::stoi(rows[i + 1][3]), ratio.denominator);
        // The goal has been through decimal text, so a few units in the last place are allowed.
        EXPECT_FLOAT_EQ(std::stof(rows[i + 1][4]), ratio.goal);
    }
    // A name with a comma is quoted, and reads back whole.
    EXPECT_NE(out.str().find("\nheadline,\"frequency 200 / 10, untextured\",89,70,0.95\n"), std::string::npos)
        << out.str();
}

TEST(PhaseSelection, PairedCommandLines)
{
    const Tables plain(false);
    const Tables extended(true);
    struct Case {
        const Tables* tables;
        std::vector<std::string> arguments;
        // Indexes into the ratio table, in its order, and not phase numbers.
        std::vector<int> ratioRows;
        float blockSeconds, settleSeconds, maxSeconds, pathShift;
    };
    // The set "extended" holds both phases of every ratio of its own.
    std::vector<int> extendedRatioRows;
    // Collected by set name, so the expectation does not depend on how many headline ratios come
    // first.
    for (size_t row = 0; row < extended.ratios.size(); ++row) {
        if (extended.ratios[row].set == "extended")
            extendedRatioRows.push_back(int(row));
    }
    // Keeps a renamed set from leaving an empty list that would prove little.
    ASSERT_EQ(extendedRatioRows.size(), extendedMaterialCatalogueRows().size());
    // A ratio is measured only if both its phases are listed. Of "90,91,105,48" only 90 and 91
    // make a pair, row 4; 105 lacks 95 and 48 lacks 49. For the same reason the set "extended"
    // leaves out headline row 3, since it holds 105 but not 95. The first case shows the values
    // used when no option sets them: blocks of 1 s, a settle of 0.25 s, and 0 for limit and shift.
    const Case cases[] = {
        {&plain, {"--phases", "headline", "--paired"}, {0, 1, 2, 3, 4}, 1.0f, 0.25f, 0.0f, 0.0f},
        // Only the ratios whose two phases are both listed.
        {&plain, {"--paired", "--phases", "90,91,105,48"}, {4}, 1.0f, 0.25f, 0.0f, 0.0f},
        {&plain, {"--phases", "earlyz", "--paired", "--block-seconds", "4", "--settle-seconds", "0",
                  "--max-seconds", "90.5", "--path-shift", "0.625"}, {4}, 4.0f, 0.0f, 90.5f, 0.625f},
        {&extended, {"--extended", "--phases", "extended", "--paired"}, extendedRatioRows, 1.0f, 0.25f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramOptions options = parseProgramOptions(c.arguments, c.tables->phases, c.tables->ratios);
        // Two optionals, one inside the other, are dereferenced next, so both have to be there.
        ASSERT_TRUE(options.schedule && options.schedule->paired);
        const PairedBlocksOptions& paired = *options.schedule->paired;
        std::vector<int> rows;
        for (const PairedRatio& ratio : paired.ratios) {
            rows.push_back(ratio.row);
            EXPECT_EQ(ratio.numerator, c.tables->ratios[ratio.row].numerator);
            EXPECT_EQ(ratio.denominator, c.tables->ratios[ratio.row].denominator);
        }
        EXPECT_EQ(rows, c.ratioRows);
        // Exact comparison works for these four because the values in the cases, such as 90.5 and
        // 0.625, have an exact binary form.
        EXPECT_EQ(paired.blockSeconds, c.blockSeconds);
        EXPECT_EQ(paired.settleSeconds, c.settleSeconds);
        EXPECT_EQ(paired.maxSeconds, c.maxSeconds);
        EXPECT_EQ(paired.pathShift, c.pathShift);
    }
    // Without --paired a schedule has no blocks.
    EXPECT_FALSE(parseProgramOptions({"--phases", "headline"}, plain.phases, plain.ratios).schedule->paired);

    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--paired"}, "--paired needs --phases"},
        {{"--phases", "headline", "--paired", "--rounds", "3"}, "give it no --rounds"},
        {{"--phases", "48,50", "--paired"}, "no ratio has both its phases in the list"},
        {{"--phases", "headline", "--block-seconds", "2"}, "--block-seconds needs --paired"},
        {{"--phases", "headline", "--paired", "--block-seconds", "0"}, "--block-seconds takes seconds above 0, not '0'"},
        {{"--phases", "headline", "--paired", "--settle-seconds", "-1"}, "takes seconds from 0, not '-1'"},
        {{"--phases", "headline", "--paired", "--max-seconds", "1e3"}, "takes seconds above 0, not '1e3'"},
        {{"--phases", "headline", "--paired", "--block-seconds"}, "--block-seconds needs a value"},
        {{"--phases", "headline", "--paired", "--path-shift", "1"}, "--path-shift takes a share of the path from 0 "
                                                                    "and below 1, not '1'"},
        {{"--phases", "headline", "--path-shift", "0.5"}, "--path-shift needs --paired"},
    };
    // The limits differ by option: a settle of 0 s is accepted above, but a block of 0 s is
    // refused here. The shift stops short of 1 because a whole path further on is the same place
    // as 0. A negative number after an option is read as its value and then refused, and so is the
    // exponent form "1e3".
    for (const auto& [arguments, message] : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        try {
            parseProgramOptions(arguments, plain.phases, plain.ratios);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(PhaseSelection, EachLinePicksOneCommand)
{
    // The command a line picks, by precedence when it names more than one.
    const std::pair<std::vector<std::string>, Command> cases[] = {
        {{}, Command::demo},
        {{"--extended", "--no-dialog"}, Command::demo},
        {{"--phases", "1", "--rounds", "2"}, Command::phases},
        {{"--phases", "1", "--list-phases"}, Command::listing},
        {{"--list-keys", "--export", "out"}, Command::exportBuilding},
        {{"--export", "out", "--bake-room", "room.obj", "set"}, Command::bakeRoom},
        {{"--phases", "999", "--rounds", "x", "--version"}, Command::version},
        {{"--version", "-h"}, Command::help},
    };
    // The cases set neighbours against each other: help wins over version, version over phases,
    // baking over export, export over a listing, and a listing over phases. Options that pick no
    // command of their own, such as --extended, leave the demo.
    for (const auto& [arguments, command] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // This form of the call takes no tables. The line with --version also shows that the bad
        // values "999" and "x" of a command that was not picked do not make it throw.
        EXPECT_EQ(parseProgramOptions(arguments).command, command);
    }
}

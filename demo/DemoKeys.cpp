/*
 * Gathers the program's keys into tables: the demo's own rows, which pair a key and a command name
 * with an action, and rows worked out from the live parameters. programKeyBindings joins both
 * behind the viewer's rows, and writeKeyListing prints such a table as CSV. The tables returned by
 * reference are built on first use and kept for the run, so those references stay valid.
 */
#include "demo/DemoKeys.h"

#include <algorithm>
#include <cctype>

#include "files/CsvField.h"
#include "common/LiveParameters.h"
#include "demo/DemoApplication.h"
#include "viewer/ViewerKeys.h"

namespace {
std::string lowerCase(std::string text)
{
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // a char above 127 is negative where char is signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A template, so that it takes tables of different row types as long as each row can be read as a
// KeyBinding. An empty table gives 0.
template <class Row>
int lastPagePlace(const std::vector<Row>& table)
{
    int last = 0;
    for (const KeyBinding& row : table)
        last = std::max(last, row.pagePlace);
    return last;
}
}

// Rows that share a page place carry the same page line, as N and M do at place 3. The exception
// is C, whose two rows at place 10 have a line for each camera mode. Actions of held keys scale by
// the seconds they are given, and those of pressed keys ignore them.
const KeyBindingsOf<DemoApplication>& demoKeyBindings()
{
    using namespace demoCommand;
    using Demo = DemoApplication;
    const KeyTrigger pressed = KeyTrigger::pressed;
    const KeyTrigger held = KeyTrigger::held;
    const KeyContext demo = KeyContext::demo;
    static const KeyBindingsOf<Demo> rows = {
        {{OIS::KC_F1, pressed, demo, informationPage, "next information page: details, none, the start page again", 1,
          "F1: hide information"},
         [](Demo& d, float) { d.infoPage = (d.infoPage + 1) % 3; }},
        {{OIS::KC_N, pressed, demo, previousMesh, "previous mesh", 3, "N and M: switch the mesh"},
         [](Demo& d, float) { d.grid.cycleMesh(false); }},
        {{OIS::KC_M, pressed, demo, nextMesh, "next mesh", 3, "N and M: switch the mesh"},
         [](Demo& d, float) { d.grid.cycleMesh(true); }},
        {{OIS::KC_V, pressed, demo, smallerGrid, "smaller grid", 4, "V and B: change the number of meshes"},
         [](Demo& d, float) { d.grid.changeGridSize(-1); }},
        {{OIS::KC_B, pressed, demo, largerGrid, "larger grid", 4, "V and B: change the number of meshes"},
         [](Demo& d, float) { d.grid.changeGridSize(1); }},
        {{OIS::KC_LBRACKET, held, demo, turnGridLeft, "rotate the objects anticlockwise", 5,
          "[ and ]: rotate the object"},
         [](Demo& d, float seconds) { d.grid.rotateGrid(gridTurnDegreesPerSecond * seconds); }},
        {{OIS::KC_RBRACKET, held, demo, turnGridRight, "rotate the objects clockwise", 5,
          "[ and ]: rotate the object"},
         [](Demo& d, float seconds) { d.grid.rotateGrid(-gridTurnDegreesPerSecond * seconds); }},
        {{OIS::KC_COMMA, pressed, demo, previousMaterial, "previous material", 6,
          ", (comma) and . (period): switch material"},
         [](Demo& d, float) { d.cycleMaterial(false); }},
        {{OIS::KC_PERIOD, pressed, demo, nextMaterial, "next material", 6,
          ", (comma) and . (period): switch material"},
         [](Demo& d, float) { d.cycleMaterial(true); }},
        {{OIS::KC_F5, pressed, demo, startBenchmark, "start the benchmark", 9, "F5: Start benchmark"},
         [](Demo& d, float) {
             // With the panel hidden F5 leaves a running benchmark alone; with it shown it stops it.
             if (!d.benchmark)
                 d.beginBenchmark(std::nullopt);
             else if (d.panel.isShown())
                 d.stopBenchmark();
         }},
        // Not on the information page: with the panel hidden the pages stay as they were.
        {{OIS::KC_F2, pressed, demo, panel, "show or hide the panel", 0, ""}, [](Demo& d, float) { d.panel.toggle(); }},
        {{OIS::KC_C, pressed, KeyContext::orbitCamera, freeCamera,
          "switch to the free camera (so does every key that flies or turns)", 10, "C: switch to free camera"},
         [](Demo& d, float) { d.cameraMode.freeCamera = 1; }},
        {{OIS::KC_C, pressed, KeyContext::freeCamera, automaticCamera, "switch back to the automatic camera", 10,
          "C: switch to automatic camera"},
         [](Demo& d, float) { d.cameraMode.freeCamera = 0; }},
    };
    return rows;
}

const KeyCommandsOf<DemoApplication>& heldDemoCommands()
{
    // The two bracket keys are the rows that fit this context and trigger. The list is kept
    // because frameStarted walks it on each frame without a benchmark.
    static const KeyCommandsOf<DemoApplication> commands =
        commandsOf(demoKeyBindings(), KeyContext::demo, KeyTrigger::held);
    return commands;
}

// Makes two rows for each key pair, 12 in all: six for the wall frequencies and two for each of
// the other three parameters.
KeyBindings liveParameterKeyBindings()
{
    // Their lines follow the others on the information page, one per parameter.
    int place = std::max(lastPagePlace(viewerKeyBindings()), lastPagePlace(demoKeyBindings()));
    KeyBindings rows;
    for (const LiveParameter& parameter : liveParameterRows()) {
        // Counted per parameter and not per row, so that all keys of one parameter share a page
        // line. If 10 is the highest place so far, the wall frequencies get 11 and the light
        // threshold 12.
        ++place;
        for (size_t c = 0; c < parameter.keys.size(); ++c) {
            // Only the label is put in lower case, so the U key's help reads "raise wall
            // frequencies of the YZ-walls". A parameter that has component labels needs one for
            // each key pair, because both lists are read with the same index.
            const std::string what = lowerCase(parameter.label) +
                                     (parameter.componentLabels.empty() ? "" : " of the " + parameter.componentLabels[c]);
            for (bool raise : {true, false}) {
                rows.push_back({raise ? parameter.keys[c].raise : parameter.keys[c].lower, KeyTrigger::held,
                                KeyContext::liveParameter, parameter.uniform, (raise ? "raise " : "lower ") + what,
                                place, parameter.keyHelp});
            }
        }
    }
    return rows;
}

const KeyBindings& programKeyBindings()
{
    static const KeyBindings table = [] {
        const auto& viewer = viewerKeyBindings();
        KeyBindings rows(viewer.begin(), viewer.end());
        const auto& demo = demoKeyBindings();
        // Only the KeyBinding part of each demo row is copied. Its action stays behind in
        // demoKeyBindings.
        rows.insert(rows.end(), demo.begin(), demo.end());
        // Held in a variable because each call returns a new vector: begin and end taken from two
        // calls would belong to different vectors.
        const KeyBindings live = liveParameterKeyBindings();
        rows.insert(rows.end(), live.begin(), live.end());
        return rows;
    }();
    return table;
}

void writeKeyListing(std::ostream& out, const KeyBindings& table)
{
    out << "key,trigger,context,command,help\n";
    for (const KeyBinding& row : table) {
        // The fields must keep the order of the heading. Key name, command and help go through
        // csvField because a text such as F1's help has commas of its own, which would otherwise
        // split it into extra columns.
        out << csvField(keyName(row.key)) << "," << triggerName(row.trigger) << "," << contextName(row.context) << ","
            << csvField(row.command) << "," << csvField(row.help) << "\n";
    }
}

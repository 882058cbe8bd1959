#pragma once

#include <OIS/OISKeyboard.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The program's key bindings as one table: every part that reacts to a key reads its
// rows here, the information page and --list-keys print them, and a test holds
// docs/keys.md to them. The row type lives with the input so that the viewer, which
// knows nothing of the demo, can own its rows and their actions; the demo adds its own.

// A pressed command runs once per key press; a held one in every frame the key is down.
enum class KeyTrigger { pressed, held };

// Where a binding applies. The viewer's, the demo's and the live parameters' bindings
// apply at once; the two camera modes never do.
enum class KeyContext { viewer, freeCamera, orbitCamera, demo, liveParameter };

struct KeyBinding {
    OIS::KeyCode key;
    KeyTrigger trigger;
    KeyContext context;
    std::string command;    // what it does, by name: rows of one command share their action
    std::string help;       // for --list-keys and docs/keys.md
    int pagePlace = 0;      // the line of the information page's key reference (from 1); 0: not listed
    std::string pageLine{}; // that line's text; the bindings of one place share it
};

using KeyBindings = std::vector<KeyBinding>;

// A row with its action: what the key does to the owner of the row (the viewer, the
// demo). A plain function of the owner, so the table reads without a running program.
// Held rows are given the frame's seconds, pressed rows 0.
template <class Owner>
struct KeyBindingOf : KeyBinding {
    void (*action)(Owner& owner, float seconds) = nullptr;
};

template <class Owner>
using KeyBindingsOf = std::vector<KeyBindingOf<Owner>>;

// One command, its first row (whose action it runs) and the keys that run it, in table order.
template <class Row>
struct KeyCommand {
    const Row* row;
    std::vector<OIS::KeyCode> keys;
};

// The commands of one context and trigger, in the order of their first rows: the order
// in which held commands are polled. A command runs once a frame however many of its
// keys are down.
template <class Row>
std::vector<KeyCommand<Row>> commandsOf(const std::vector<Row>& table, KeyContext context, KeyTrigger trigger)
{
    std::vector<KeyCommand<Row>> commands;
    for (const Row& row : table) {
        if (row.context != context || row.trigger != trigger)
            continue;
        auto known = commands.begin();
        while (known != commands.end() && known->row->command != row.command)
            ++known;
        if (known == commands.end())
            commands.push_back({&row, {row.key}});
        else
            known->keys.push_back(row.key);
    }
    return commands;
}

// The held commands of an owner's rows, in polling order.
template <class Owner>
using KeyCommandsOf = std::vector<KeyCommand<KeyBindingOf<Owner>>>;

bool anyKeyDown(const std::vector<OIS::KeyCode>& keys, const std::function<bool(OIS::KeyCode)>& isKeyDown);

bool applyAtOnce(KeyContext a, KeyContext b);
// Pairs of rows on one key whose contexts apply at once: one key press would run both.
std::vector<std::pair<const KeyBinding*, const KeyBinding*>> keyClashes(const KeyBindings& table);

// "W", "Page Up", "," ...: the names --list-keys and the README give the keys.
std::string keyName(OIS::KeyCode key);
const char* triggerName(KeyTrigger trigger);
const char* contextName(KeyContext context);

#pragma once

#include <OIS/OISKeyboard.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The program's key bindings as one table: every part that reacts to a key reads its
// rows here, the information page and --list-keys print them, and a test holds the
// README to them. The table lives with the input so that the viewer, which knows
// nothing of the demo, can own its rows; the demo adds its own.

// A pressed command runs once per key press; a held one in every frame the key is down.
enum class KeyTrigger { pressed, held };

// Where a binding applies. The viewer's, the demo's and the live parameters' bindings
// apply at once; the two camera modes never do.
enum class KeyContext { viewer, freeCamera, orbitCamera, demo, liveParameter };

struct KeyBinding {
    OIS::KeyCode key;
    KeyTrigger trigger;
    KeyContext context;
    std::string command;  // what it does; the owner's action is found by this name
    std::string help;     // for --list-keys and the README
    int pagePlace = 0;    // the line of the information page's key reference (from 1); 0: not listed
    std::string pageLine; // that line's text; the bindings of one place share it
};

using KeyBindings = std::vector<KeyBinding>;

// One command and the keys that run it, in table order.
struct KeyCommand {
    std::string command;
    std::vector<OIS::KeyCode> keys;
};

// The commands of one context and trigger, in the order of their first rows: the order
// in which held commands are polled.
std::vector<KeyCommand> commandsOf(const KeyBindings& table, KeyContext context, KeyTrigger trigger);
bool anyKeyDown(const KeyCommand& command, const std::function<bool(OIS::KeyCode)>& isKeyDown);

bool applyAtOnce(KeyContext a, KeyContext b);
// Pairs of rows on one key whose contexts apply at once: one key press would run both.
std::vector<std::pair<const KeyBinding*, const KeyBinding*>> keyClashes(const KeyBindings& table);

// "W", "Page Up", "," ...: the names --list-keys and the README give the keys.
std::string keyName(OIS::KeyCode key);
const char* triggerName(KeyTrigger trigger);
const char* contextName(KeyContext context);

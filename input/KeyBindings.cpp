/*
 * Answers questions about a table of key bindings: whether one of several keys is down, which
 * bindings would get in each other's way, and how keys, triggers and contexts read as text. Two
 * bindings clash when they share a key and their contexts can apply at the same time. Nothing here
 * changes the table or asks a device itself; the key state comes through the caller's function.
 */
#include "input/KeyBindings.h"

bool anyKeyDown(const std::vector<OIS::KeyCode>& keys, const std::function<bool(OIS::KeyCode)>& isKeyDown)
{
    // Stops at the first key found down, so later ones may not be asked about; an empty list gives
    // false.
    for (OIS::KeyCode key : keys) {
        if (isKeyDown(key))
            return true;
    }
    return false;
}

bool applyAtOnce(KeyContext a, KeyContext b)
{
    // The two cameras exclude each other, in either order. Any other pair counts as applying
    // together, a context with itself included, so one key may serve both cameras but not the
    // viewer and the demo.
    const bool cameraModes = (a == KeyContext::freeCamera && b == KeyContext::orbitCamera) ||
                             (a == KeyContext::orbitCamera && b == KeyContext::freeCamera);
    return !cameraModes;
}

std::vector<std::pair<const KeyBinding*, const KeyBinding*>> keyClashes(const KeyBindings& table)
{
    // The pairs point into the caller's table, so they hold only while it lives and its bindings
    // are not moved.
    std::vector<std::pair<const KeyBinding*, const KeyBinding*>> clashes;
    for (size_t i = 0; i < table.size(); ++i) {
        // Starting past i gives each pair once and never a binding with itself: three viewer
        // bindings on one key make three pairs.
        for (size_t j = i + 1; j < table.size(); ++j) {
            // Pressed or held makes no difference: a key held down was pressed first.
            if (table[i].key == table[j].key && applyAtOnce(table[i].context, table[j].context))
                clashes.emplace_back(&table[i], &table[j]);
        }
    }
    return clashes;
}

std::string keyName(OIS::KeyCode key)
{
    static const std::pair<OIS::KeyCode, const char*> names[] = {
        {OIS::KC_A, "A"}, {OIS::KC_B, "B"}, {OIS::KC_C, "C"}, {OIS::KC_D, "D"}, {OIS::KC_E, "E"},
        {OIS::KC_F, "F"}, {OIS::KC_G, "G"}, {OIS::KC_H, "H"}, {OIS::KC_I, "I"}, {OIS::KC_J, "J"},
        {OIS::KC_K, "K"}, {OIS::KC_L, "L"}, {OIS::KC_M, "M"}, {OIS::KC_N, "N"}, {OIS::KC_O, "O"},
        {OIS::KC_P, "P"}, {OIS::KC_Q, "Q"}, {OIS::KC_R, "R"}, {OIS::KC_S, "S"}, {OIS::KC_T, "T"},
        {OIS::KC_U, "U"}, {OIS::KC_V, "V"}, {OIS::KC_W, "W"}, {OIS::KC_X, "X"}, {OIS::KC_Y, "Y"},
        {OIS::KC_Z, "Z"}, {OIS::KC_0, "0"}, {OIS::KC_1, "1"}, {OIS::KC_2, "2"}, {OIS::KC_3, "3"},
        {OIS::KC_4, "4"}, {OIS::KC_5, "5"}, {OIS::KC_6, "6"}, {OIS::KC_7, "7"}, {OIS::KC_8, "8"},
        {OIS::KC_9, "9"}, {OIS::KC_F1, "F1"}, {OIS::KC_F2, "F2"}, {OIS::KC_F3, "F3"}, {OIS::KC_F4, "F4"},
        {OIS::KC_F5, "F5"}, {OIS::KC_F6, "F6"}, {OIS::KC_F7, "F7"}, {OIS::KC_F8, "F8"}, {OIS::KC_F9, "F9"},
        {OIS::KC_F10, "F10"}, {OIS::KC_F11, "F11"}, {OIS::KC_F12, "F12"}, {OIS::KC_UP, "Up"},
        {OIS::KC_DOWN, "Down"}, {OIS::KC_LEFT, "Left"}, {OIS::KC_RIGHT, "Right"}, {OIS::KC_PGUP, "Page Up"},
        {OIS::KC_PGDOWN, "Page Down"}, {OIS::KC_HOME, "Home"}, {OIS::KC_END, "End"},
        {OIS::KC_ESCAPE, "Escape"}, {OIS::KC_SYSRQ, "Print Screen"}, {OIS::KC_SPACE, "Space"},
        {OIS::KC_TAB, "Tab"}, {OIS::KC_RETURN, "Return"}, {OIS::KC_COMMA, ","}, {OIS::KC_PERIOD, "."},
        {OIS::KC_LBRACKET, "["}, {OIS::KC_RBRACKET, "]"}, {OIS::KC_MINUS, "-"}, {OIS::KC_EQUALS, "="},
    };
    for (const auto& name : names) {
        if (name.first == key)
            return name.second;
    }
    // A key missing from the list still gets a distinct text, its number: code 200 would read "key
    // 200".
    return "key " + std::to_string(int(key));
}

const char* triggerName(KeyTrigger trigger)
{
    return trigger == KeyTrigger::pressed ? "pressed" : "held";
}

const char* contextName(KeyContext context)
{
    // There is no default case, so a compiler that checks enum switches can point out a context
    // added without a name here.
    switch (context) {
    case KeyContext::viewer:
        return "viewer";
    case KeyContext::freeCamera:
        return "free camera";
    case KeyContext::orbitCamera:
        return "orbit camera";
    case KeyContext::demo:
        return "demo";
    case KeyContext::liveParameter:
        return "live parameter";
    }
    return "";
}

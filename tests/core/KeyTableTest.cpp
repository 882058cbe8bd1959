#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <tuple>

#include "demo/DemoKeys.h"
#include "common/LiveParameters.h"
#include "viewer/ViewerKeys.h"

// The program's one table of key bindings: no key runs two commands at once, every
// viewer and demo row carries its action, and the live parameters' keys are in it.

namespace {
std::string describe(const KeyBinding& row)
{
    return keyName(row.key) + " (" + contextName(row.context) + ": " + row.command + ")";
}
}

TEST(KeyTable, NoKeyRunsTwoCommandsAtOnce)
{
    for (const auto& [a, b] : keyClashes(programKeyBindings()))
        ADD_FAILURE() << describe(*a) << " and " << describe(*b) << " apply at once";
}

TEST(KeyTable, AClashIsTwoRowsOnOneKeyWhoseContextsMeet)
{
    const KeyTrigger pressed = KeyTrigger::pressed;
    const KeyTrigger held = KeyTrigger::held;
    struct Case {
        const char* what;
        KeyBinding first;
        KeyBinding second;
        bool clash;
    };
    // A clash needs one key and two contexts that can be active together. The trigger does not
    // matter: pressed against held clashes as held against held does. The two camera modes exclude
    // each other, so both may use C, while a camera mode still clashes with the viewer.
    const Case cases[] = {
        {"viewer and demo", {OIS::KC_F, held, KeyContext::viewer, "a"}, {OIS::KC_F, pressed, KeyContext::demo, "b"},
         true},
        {"demo and live parameter", {OIS::KC_B, pressed, KeyContext::demo, "a"},
         {OIS::KC_B, held, KeyContext::liveParameter, "b"}, true},
        {"two live parameters", {OIS::KC_U, held, KeyContext::liveParameter, "a"},
         {OIS::KC_U, held, KeyContext::liveParameter, "b"}, true},
        {"a camera mode and the viewer", {OIS::KC_W, held, KeyContext::viewer, "a"},
         {OIS::KC_W, pressed, KeyContext::orbitCamera, "b"}, true},
        {"the two camera modes", {OIS::KC_C, pressed, KeyContext::orbitCamera, "a"},
         {OIS::KC_C, pressed, KeyContext::freeCamera, "b"}, false},
        {"two keys", {OIS::KC_V, pressed, KeyContext::demo, "a"}, {OIS::KC_B, pressed, KeyContext::demo, "b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A clashing pair counts once, not once in each order.
        EXPECT_EQ(keyClashes({c.first, c.second}).size(), c.clash ? 1u : 0u);
    }
    // One added row that clashes is found in the program's own table too.
    KeyBindings table = programKeyBindings();
    // The count of one needs V to have a single row that meets the live parameter context, and a
    // table without clashes of its own. If V is bound differently, another key has to be picked
    // here.
    table.push_back({OIS::KC_V, held, KeyContext::liveParameter, "added"});
    EXPECT_EQ(keyClashes(table).size(), 1u);
}

namespace {
// A row without an action would do nothing (or crash) when its key is pressed, and held
// commands run their first row's action, so a later row of the same command with another
// action would be silently ignored.
template <class Row>
void expectOneActionPerCommand(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        EXPECT_NE(row.action, nullptr) << describe(row) << " has no action";
        for (const Row& other : rows) {
            if (other.command == row.command)
                EXPECT_EQ(other.action, row.action) << describe(row) << " and " << describe(other);
        }
    }
}
}

TEST(KeyTable, EveryViewerAndDemoRowCarriesItsCommandsOneAction)
{
    expectOneActionPerCommand(viewerKeyBindings());
    expectOneActionPerCommand(demoKeyBindings());
}

TEST(KeyTable, TheLiveParametersKeysAreRegistered)
{
    std::set<std::tuple<int, std::string>> registered;
    for (const KeyBinding& row : programKeyBindings()) {
        if (row.context == KeyContext::liveParameter && row.trigger == KeyTrigger::held)
            registered.insert({int(row.key), row.command});
    }
    size_t keys = 0;
    for (const LiveParameter& parameter : liveParameterRows()) {
        for (const HeldKeyPair& pair : parameter.keys) {
            for (OIS::KeyCode key : {pair.raise, pair.lower}) {
                EXPECT_EQ(registered.count({int(key), parameter.uniform}), 1u) << keyName(key) << " of "
                                                                               << parameter.uniform;
                ++keys;
            }
        }
    }
    // The loop shows that the parameters' keys are registered; equal counts show the reverse, that
    // no held row is left without a parameter. A key listed twice for one uniform would raise the
    // counter but not the set, and fail here.
    EXPECT_EQ(registered.size(), keys);
}

TEST(KeyTable, TheListingHasOneLinePerBindingAndQuotesWhatNeedsIt)
{
    std::ostringstream listing;
    writeKeyListing(listing, programKeyBindings());
    const std::string text = listing.str();
    // The extra line is the header. A line break inside a help text would also upset this count.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), programKeyBindings().size() + 1);
    EXPECT_EQ(text.rfind("key,trigger,context,command,help\n", 0), 0u);
    // The comma key's name is the separator itself, so that field is written in quotes. The
    // leading line break in the pattern ties the match to the start of a row.
    EXPECT_NE(text.find("\n\",\",pressed,demo,previous material,previous material\n"), std::string::npos) << text;
}

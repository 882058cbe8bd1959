#pragma once

#include <ostream>

#include "input/KeyBindings.h"

class DemoApplication;

// The demo's commands, as its rows of the key table name them.
namespace demoCommand {
constexpr const char* smallerGrid = "smaller grid";
constexpr const char* largerGrid = "larger grid";
constexpr const char* previousMesh = "previous mesh";
constexpr const char* nextMesh = "next mesh";
constexpr const char* previousMaterial = "previous material";
constexpr const char* nextMaterial = "next material";
constexpr const char* informationPage = "information page";
constexpr const char* startBenchmark = "start benchmark";
constexpr const char* turnGridLeft = "turn grid left";
constexpr const char* turnGridRight = "turn grid right";
constexpr const char* freeCamera = "free camera";
constexpr const char* automaticCamera = "automatic camera";
constexpr const char* panel = "panel";
}

// The demo's rows and their actions: its commands, the camera modes' and the grid's rotation.
const KeyBindingsOf<DemoApplication>& demoKeyBindings();
// The demo's held commands, in table order.
const KeyCommandsOf<DemoApplication>& heldDemoCommands();
// The live parameters' keys, registered from their rows (common/LiveParameters.cpp): each
// key's command is its parameter's uniform, and its action the row's rate and limits, which
// the parameter set applies (demo/ShaderParameterSet.cpp).
KeyBindings liveParameterKeyBindings();

// Every binding of the program: the viewer's, the demo's and the live parameters', without
// their actions.
const KeyBindings& programKeyBindings();

// The table as CSV (--list-keys): key,trigger,context,command,help.
void writeKeyListing(std::ostream& out, const KeyBindings& table);

#pragma once

#include <memory>

#include "commands/ProgramOptions.h"

class DemoApplication;

// The program's exit statuses besides 0 and EXIT_FAILURE (a reported exception).
const int badCommandLine = 2;
const int resultsNotWritten = 3;

// Each command does what the options ask and returns the program's status. One file each.
int runDemo(ProgramOptions& options);    // DemoCommand.cpp: the window, until it is closed
int runPhases(ProgramOptions& options);  // PhasesCommand.cpp: --phases, then quit
int runExport(ProgramOptions& options);  // ExportCommand.cpp: --export
int runBake(ProgramOptions& options);    // BakeCommand.cpp: --bake-room
int runListing(ProgramOptions& options); // ListingCommands.cpp: --list-phases, --list-ratios, --list-keys
int runHelp(ProgramOptions& options);    // ListingCommands.cpp: --help
int runVersion(ProgramOptions& options); // ListingCommands.cpp: --version

// The command the options picked. Throws CommandLineRefused.
int runCommand(ProgramOptions& options);

// The window of the demo and of chosen phases: runs the application until it ends, a
// failure shown in an error box, and ends it.
int runDemoWindow(std::unique_ptr<DemoApplication> application);

/*
 * Finds the picked command's function in a table and returns its status; a new command needs a row
 * here.
 */
#include "commands/Commands.h"

namespace {
struct CommandRow {
    Command command;
    int (*run)(ProgramOptions&);
};

const CommandRow commandRows[] = {
    {Command::help, runHelp},
    {Command::version, runVersion},
    {Command::bakeRoom, runBake},
    {Command::exportBuilding, runExport},
    {Command::listing, runListing},
    {Command::phases, runPhases},
    {Command::demo, runDemo},
};
}

int runCommand(ProgramOptions& options)
{
    for (const CommandRow& row : commandRows) {
        if (row.command == options.command)
            return row.run(options);
    }
    // A command without a row falls back to the demo window.
    return runDemo(options);
}

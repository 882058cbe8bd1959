#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ShutdownSignals.h"
#include "commands/Commands.h"

// The program's front door: the options are read once, before anything else (--help
// answers without reading a building), then the command they pick runs (commands/). The
// status is 0 after a normal quit or a cancelled configuration dialog, 1 after a reported
// exception, 2 after a malformed command line and 3 when results could not be written.
// Arguments it does not know are named and left aside.
int main(int argc, char** argv)
{
    installShutdownSignalHandlers();
    ProgramOptions options;
    try {
        options = parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "VantorelDemo: " << error.what() << "\n" << programOptionsUsage();
        return badCommandLine;
    }
    for (const std::string& argument : options.ignored)
        std::cerr << "VantorelDemo: ignoring the argument '" << argument << "'" << std::endl;
    try {
        return runCommand(options);
    } catch (const CommandLineRefused& refusal) {
        std::cerr << "VantorelDemo: " << refusal.what() << "\n" << (refusal.withUsage ? programOptionsUsage() : "");
        return badCommandLine;
    }
}

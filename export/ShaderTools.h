#pragma once

#include <string>
#include <vector>

// A program run to the end: its exit status (-1 when it could not be started) and what it
// printed on stdout and stderr together.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the program (found on PATH) with these arguments and waits for it.
ToolRun runTool(const std::vector<std::string>& arguments);

// Throws ExportError with the tool's output when it fails.
void runToolOrThrow(const std::vector<std::string>& arguments, const std::string& what);

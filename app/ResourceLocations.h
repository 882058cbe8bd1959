#pragma once

#include <iosfwd>
#include <string>

// Declares every location a resources.cfg-style file lists: one section per resource
// group, one "archive type = location" setting per location (tab, colon or equals sign
// between them, white space trimmed), not recursive. A folder that does not exist is
// one line on `errors` naming it, and declared all the same, as the engine does.
void addResourceLocationsFrom(const std::string& configFile, std::ostream& errors);

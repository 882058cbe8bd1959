#pragma once

#include <string>

// Declares every location a resources.cfg-style file lists: one section per resource
// group, one "archive type = location" setting per location (tab, colon or equals sign
// between them, white space trimmed), not recursive.
void addResourceLocationsFrom(const std::string& configFile);

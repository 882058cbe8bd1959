#pragma once

#include <stdexcept>
#include <string>

// A file that could not be written; what() names it and the cause (e.g. no space).
class WholeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the file whole or not at all: to a hidden name beside it, flushed to the disk,
// then renamed over `path`. A reader never sees half a file, and a failure (a full disk)
// leaves what was at `path` before.
void writeWholeFile(const std::string& path, const std::string& bytes);

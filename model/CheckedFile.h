#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/UntrustedFile.h"

// A building file checked by the checker of untrusted files (files/UntrustedFile.h).
using CheckedFile = UntrustedFile;

// The largest building file read; a larger one is refused before it is opened.
const std::uintmax_t largestModelFile = std::uintmax_t(1) << 30;

// Throws BuildingImportError naming what the path is instead.
CheckedFile checkModelFile(const std::string& path);

// At most `most` of its bytes; the file it opens must still be a regular file.
std::vector<char> readCheckedFile(const CheckedFile& file, std::uintmax_t most = largestModelFile);

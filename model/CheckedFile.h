#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A path checked to name a regular file with bytes in it, after following its links:
// named pipes, devices, sockets and the kernel's /proc and /sys files are refused before
// anything opens them (a pipe hangs open(), /dev/zero reads without end).
struct CheckedFile {
    std::string path;
    std::uintmax_t size = 0;
};

// The largest building file read; a larger one is refused before it is opened.
const std::uintmax_t largestModelFile = std::uintmax_t(1) << 30;

// Throws BuildingImportError naming what the path is instead.
CheckedFile checkModelFile(const std::string& path);

// At most `most` of its bytes; the file it opens must still be a regular file.
std::vector<char> readCheckedFile(const CheckedFile& file, std::uintmax_t most = largestModelFile);

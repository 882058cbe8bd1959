#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A file a user names (a model, a picture, a description) that cannot be read; what() is
// the cause, without the file's name, in words that use the caller's noun ("it is a named
// pipe, not a picture").
class UntrustedFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A path checked to name a regular file with bytes in it, after following its links:
// named pipes, devices, sockets and the kernel's /proc and /sys files are refused before
// anything opens them (a pipe hangs open(), /dev/zero reads without end).
struct UntrustedFile {
    std::string path;
    std::uintmax_t size = 0;
};

// Throws UntrustedFileError naming what the path is instead; `noun` is what the caller
// wanted ("model file", "picture"), `most` the largest size it takes.
UntrustedFile checkUntrustedFile(const std::string& path, std::uintmax_t most, const std::string& noun);

// At most `most` of its bytes, read without blocking and through interrupted reads. What
// it opens must still be a regular file, whatever the path has become since it was checked.
std::string readUntrustedFile(const UntrustedFile& file, std::uintmax_t most);

// Both at once: the whole file, checked.
std::string readUntrustedFile(const std::string& path, std::uintmax_t most, const std::string& noun);

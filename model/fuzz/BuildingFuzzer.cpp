#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "model/BuildingModel.h"
#include "model/ImportInChild.h"

namespace {
// Whose fault a refusal is: a stop in our own code is a finding; the library's and the
// engine's stops, and the limits, are refusals as the program gives them.
bool ourOwnFault(const std::string& cause)
{
    return cause.rfind("the import stopped on it", 0) == 0 || cause.rfind("the import ended without an answer", 0) == 0;
}

const std::filesystem::path& directory()
{
    static const std::filesystem::path path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / ("building-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

// The inputs the library or a limit stopped on, a few of each cause, into the directory
// BUILDING_FUZZ_STOPS names: test bytes for the bad-file table.
void keepRefusal(const std::string& cause, const std::uint8_t* data, size_t size)
{
    static std::map<std::string, int> kept;
    const char* into = std::getenv("BUILDING_FUZZ_STOPS");
    if (!into || kept[cause]++ >= 3)
        return;
    std::string name = cause + " " + std::to_string(kept[cause]);
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    std::filesystem::create_directories(into);
    std::ofstream file(std::filesystem::path(into) / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
}

// libFuzzer over the building import as --mesh reads a file: the first byte picks the
// format, the rest is written to a file of that extension and read in a child process
// held to limits, as the program does. What the child reads or refuses without stopping is
// read once more in this process, so our own code is traced for coverage and by the
// sanitizers; that reading must give the child's answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const char* const formats[] = {"obj", "glb", "gltf", "dae", "fbx", "mesh"};
    if (size < 1)
        return 0;
    const std::string format = formats[data[0] % (sizeof formats / sizeof formats[0])];
    const std::string path = (directory() / ("fuzz." + format)).string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    ImportLimits limits;
    limits.seconds = 20;
    limits.megabytes = 2048;
    bool childRead = false;
    try {
        importBuildingInChild(path, limits);
        childRead = true;
    } catch (const BuildingImportError& error) {
        const std::string cause = error.what();
        if (ourOwnFault(cause)) {
            std::fprintf(stderr, "the import's own code stopped: %s\n", cause.c_str());
            std::abort();
        }
        const bool stoppedOrLimited = cause.find("stopped on it") != std::string::npos ||
                                      cause.rfind("it took longer", 0) == 0 || cause.rfind("it needed more", 0) == 0;
        if (stoppedOrLimited) {
            keepRefusal(cause, data, size);
            return 0;
        }
    }
    // The second reading must answer as the child did: a refusal as a refusal, in the
    // program's words (any other exception ends the target), a building as a building.
    bool read = false;
    try {
        importBuilding(path);
        read = true;
    } catch (const BuildingImportError&) {
    }
    if (read != childRead) {
        std::fprintf(stderr, "the child %s what this process %s\n", childRead ? "read" : "refused",
                     read ? "read" : "refused");
        std::abort();
    }
    return 0;
}

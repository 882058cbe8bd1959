/*
 * Runs the media tool as a separate process into two scratch folders and compares the resulting
 * trees as maps from relative path to file bytes. The two fresh trees must match in names and
 * contents. The build's tree need only hold an identical copy of each fresh file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Keys are relative to root, so trees in different folders compare directly; a missing root
// throws.
std::map<std::string, std::string> readTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() == "media.stamp")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

int generateInto(const fs::path& directory)
{
    const std::string command = std::string("'") + MEDIA_TOOL + "' '" + directory.string() + "'";
    return std::system(command.c_str());
}

// Two runs of the media tool, and the build's own run, give the same bytes.
TEST(MediaTool, WritesTheSameBytesEveryTime)
{
    const ScratchFolder scratch("vantorel_media");
    const fs::path first = scratch.path() / "first", second = scratch.path() / "second";
    ASSERT_EQ(generateInto(first), 0);
    ASSERT_EQ(generateInto(second), 0);
    const auto firstFiles = readTree(first);
    const auto secondFiles = readTree(second);
    // Relative to the working directory, so the test must run where the build's output lies.
    const auto builtFiles = readTree("generated");

    // Without this, two empty trees would pass, as the loop would check nothing.
    ASSERT_TRUE(firstFiles.count("meshes/Box.mesh"));
    // Equal counts plus the lookups below rule out extra files in either run.
    ASSERT_EQ(firstFiles.size(), secondFiles.size());
    for (const auto& file : firstFiles) {
        ASSERT_TRUE(secondFiles.count(file.first)) << file.first << " is missing from the second run";
        // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message.
        EXPECT_TRUE(secondFiles.at(file.first) == file.second) << file.first << " differs between runs";
        // The build's directory may also hold files an older generator wrote.
        ASSERT_TRUE(builtFiles.count(file.first)) << file.first << " is missing from the build";
        EXPECT_TRUE(builtFiles.at(file.first) == file.second) << file.first << " differs from the build's copy";
    }
}

} // namespace

#include <gtest/gtest.h>

#include <Ogre.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/ResourceLocations.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> locationsOf(const std::string& group)
{
    std::vector<std::string> names;
    for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
        names.push_back(location.archive->getType() + " " + location.archive->getName() +
                        (location.recursive ? " recursive" : ""));
    return names;
}

// The reader the program and the tools share: a tab, a colon or an equals sign between
// archive type and location, white space trimmed, and two settings of one type in a
// section both kept, each in its section's group and not recursive.
TEST(ResourceLocations, EverySettingBecomesALocationOfItsSectionsGroup)
{
    const ScratchFolder scratch("vantorel_locations");
    const fs::path& directory = scratch.path();
    for (const char* name : {"a", "b", "c", "d"})
        fs::create_directories(directory / name);
    const std::string d = directory.string();
    std::ofstream(directory / "resources.cfg") << "[First]\n"
                                                  "FileSystem\t" << d << "/a\n"
                                                  "FileSystem : " << d << "/b\n"
                                                  "[Second]\n"
                                                  "  FileSystem=  " << d << "/c  \n"
                                                  "FileSystem = " << d << "/d\n";

    Ogre::LogManager logs;
    logs.createLog("resource_locations.log", true, false, true);
    Ogre::Root root("", "", "");
    std::ostringstream errors;
    addResourceLocationsFrom((directory / "resources.cfg").string(), errors);
    EXPECT_EQ(errors.str(), "");

    EXPECT_EQ(locationsOf("First"), (std::vector<std::string>{"FileSystem " + d + "/a", "FileSystem " + d + "/b"}));
    EXPECT_EQ(locationsOf("Second"), (std::vector<std::string>{"FileSystem " + d + "/c", "FileSystem " + d + "/d"}));
}

// A folder the file names that is not there (a broken install) is one line naming it and
// its group; it is declared all the same, and the folders beside it are read as ever.
TEST(ResourceLocations, ALocationThatDoesNotExistIsOneLineAndTheRestGoOn)
{
    const ScratchFolder scratch("vantorel_locations");
    const fs::path& directory = scratch.path();
    fs::create_directories(directory / "here");
    const std::string d = directory.string();
    std::ofstream(directory / "resources.cfg") << "[Media]\n"
                                                  "FileSystem=" << d << "/gone\n"
                                                  "FileSystem=" << d << "/here\n";
    Ogre::LogManager logs;
    logs.createLog("resource_locations.log", true, false, true);
    Ogre::Root root("", "", "");
    std::ostringstream errors;
    addResourceLocationsFrom((directory / "resources.cfg").string(), errors);
    const std::string config = (directory / "resources.cfg").string();
    EXPECT_EQ(errors.str(), "VantorelDemo: " + config + " names the location '" + d +
                                "/gone' (group 'Media'), which does not exist; what it should hold is missing\n");
    EXPECT_EQ(locationsOf("Media"), (std::vector<std::string>{"FileSystem " + d + "/gone", "FileSystem " + d + "/here"}));
}

// A missing file is the engine's configuration-file error, which start-up reports.
TEST(ResourceLocations, AMissingFileThrowsTheEnginesException)
{
    Ogre::LogManager logs;
    logs.createLog("resource_locations.log", true, false, true);
    Ogre::Root root("", "", "");
    std::ostringstream errors;
    EXPECT_THROW(addResourceLocationsFrom("no/such/resources.cfg", errors), Ogre::FileNotFoundException);
}

}  // namespace

#include "app/ResourceLocations.h"

#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>
#include <filesystem>
#include <ostream>

namespace {
// The engine takes a folder that is not there without a word and finds nothing in it (a
// zip file that is not there it refuses itself).
bool locationExists(const std::string& type, const std::string& location)
{
    std::error_code error;
    return type != "FileSystem" || std::filesystem::is_directory(location, error);
}
}

void addResourceLocationsFrom(const std::string& configFile, std::ostream& errors)
{
    Ogre::ConfigFile config;
    config.load(configFile, "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : config.getSettingsBySection()) {
        for (const auto& setting : section.second) {
            if (!locationExists(setting.first, setting.second))
                errors << "VantorelDemo: " << configFile << " names the location '" << setting.second
                       << "' (group '" << section.first << "'), which does not exist; what it should hold is missing"
                       << std::endl;
            groups.addResourceLocation(setting.second, setting.first, section.first, false);
        }
    }
}

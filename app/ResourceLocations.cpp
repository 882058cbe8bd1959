#include "app/ResourceLocations.h"

#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>

void addResourceLocationsFrom(const std::string& configFile)
{
    Ogre::ConfigFile config;
    config.load(configFile, "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : config.getSettingsBySection()) {
        for (const auto& setting : section.second)
            groups.addResourceLocation(setting.second, setting.first, section.first, false);
    }
}

#include "app/EngineConfiguration.h"

#include <Ogre.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {
// The errno of reading the file, 0 when it reads. Opening alone passes a directory.
int readError(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "r");
    if (!file)
        return errno;
    char byte;
    const bool failed = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file);
    const int error = failed ? errno : 0;
    std::fclose(file);
    return error;
}

// The dialog's Accept does nothing while no render system is chosen, and says nothing.
Ogre::RenderSystem* chooseFirstRenderSystem(Ogre::Root& root)
{
    Ogre::RenderSystem* first = root.getAvailableRenderers().front();
    root.setRenderSystem(first);
    return first;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// "<width> x <height>", perhaps followed by "@ <depth>". X window sizes are 16 bit,
// and the X server refuses a window of width or height 0.
bool isWindowSize(const std::string& mode)
{
    std::istringstream in(mode);
    long width = 0;
    long height = 0;
    char separator = 0;
    in >> width >> separator >> height;
    if (!in || separator != 'x')
        return false;
    std::string rest;
    in >> rest;
    if (!rest.empty() && rest[0] != '@')
        return false;
    return width >= 1 && width <= 65535 && height >= 1 && height <= 65535;
}
}

void requireRenderSystem(Ogre::Root& root, const std::string& pluginsFile)
{
    if (!root.getAvailableRenderers().empty())
        return;
    const int error = readError(pluginsFile);
    if (error)
        throw std::runtime_error("Cannot read " + quoted(pluginsFile) + ": " + std::strerror(error) +
                                 ".\nIt lists the engine's plugins; without it there is no render system.");
    throw std::runtime_error(quoted(pluginsFile) + " loads no render system plugin.");
}

void checkSavedConfiguration(Ogre::Root& root, const std::string& configFile)
{
    const int error = readError(configFile);
    // None yet: the dialog starts from the render system's defaults and writes one.
    if (error == ENOENT) {
        chooseFirstRenderSystem(root);
        return;
    }
    if (error)
        throw std::runtime_error("Cannot read " + quoted(configFile) + ": " + std::strerror(error) +
                                 ".\nDelete it; the configuration dialog writes a new one.");

    Ogre::ConfigFile saved;
    // Read as the engine reads it: no trimming.
    saved.load(configFile, "\t:=", false);
    const std::string chosen = saved.getSetting("Render System");
    if (!root.getRenderSystemByName(chosen)) {
        Ogre::RenderSystem* offered = chooseFirstRenderSystem(root);
        std::cerr << quoted(configFile)
                  << (chosen.empty() ? " names no render system" : " names the render system " + quoted(chosen) +
                                                                       ", which no plugin provides")
                  << "; the configuration dialog offers " << quoted(offered->getName()) << "." << std::endl;
    }

    for (const auto& section : saved.getSettingsBySection()) {
        // The engine skips the settings of render systems it does not have.
        Ogre::RenderSystem* renderSystem = root.getRenderSystemByName(section.first);
        if (!renderSystem)
            continue;
        const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
        for (const auto& setting : section.second) {
            const std::string where = "In " + quoted(configFile) + ", the " + section.first + " ";
            if (!options.count(setting.first))
                throw std::runtime_error(where + "has no option " + quoted(setting.first) +
                                         ".\nCorrect or delete the line.");
            if (setting.first == "Video Mode" && !isWindowSize(setting.second))
                throw std::runtime_error(where + "cannot take the Video Mode " + quoted(setting.second) +
                                         ": it is no window size such as '1280 x 720'.\nCorrect or delete the line.");
        }
    }
}

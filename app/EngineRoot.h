#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Ogre {
class Root;
}

// A plugin threw while the engine's root was made: its description (what()) and the
// engine's place that threw it.
class EnginePluginsError : public std::runtime_error {
public:
    EnginePluginsError(const std::string& description, std::string source)
        : std::runtime_error(description), source(std::move(source))
    {
    }
    const std::string source;
};

// new Ogre::Root(plugins, config, log), for the program and for every start without the
// dialog. A plugin that throws while the root is made (the OpenGL one without an X
// display) is unloaded again with the half-made root, taking the exception's type name
// and destructor with it: that exception is kept for good, never released, and its words
// go on in an EnginePluginsError.
Ogre::Root* makeEngineRoot(const std::string& plugins, const std::string& config, const std::string& log);

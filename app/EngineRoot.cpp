#include "app/EngineRoot.h"

#include <Ogre.h>
#include <exception>

namespace {
// A pointer, not an exception_ptr of its own: no destructor runs on it at exit either.
const std::exception_ptr* keptPluginError = nullptr;
}

Ogre::Root* makeEngineRoot(const std::string& plugins, const std::string& config, const std::string& log)
{
    try {
        return new Ogre::Root(plugins, config, log);
    } catch (const Ogre::Exception& error) {
        // Only the exception's own strings are safe to read; releasing it would run a
        // destructor that is gone.
        const EnginePluginsError ours(error.getDescription(), error.getSource());
        keptPluginError = new std::exception_ptr(std::current_exception());
        throw ours;
    }
}

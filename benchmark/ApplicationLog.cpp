#include "benchmark/ApplicationLog.h"

#include <OgreException.h>
#include <OgreLog.h>
#include <OgreLogManager.h>

namespace {
const char* const applicationLogName = "Application.log";
}

Ogre::Log* applicationLog()
{
    // The log belongs to the engine's log manager and is found there by name: a pointer
    // kept across an engine torn down and started again in one process (tests do that)
    // would be stale.
    Ogre::LogManager& logs = Ogre::LogManager::getSingleton();
    try {
        return logs.getLog(applicationLogName);
    } catch (const Ogre::Exception&) {
        return logs.createLog(applicationLogName, false, true, false);
    }
}

void logApplicationMessage(const std::string& text)
{
    applicationLog()->logMessage(text, Ogre::LML_NORMAL, false);
}

#include "benchmark/ApplicationLog.h"

#include <OgreException.h>
#include <OgreLog.h>
#include <OgreLogManager.h>

namespace {
const char* const applicationLogName = "Application.log";
Ogre::Log* applicationLogInstance = nullptr;
}

Ogre::Log* applicationLog()
{
    // The log belongs to the engine's log manager. Should the engine be torn down and
    // started again in one process (tests do), the kept pointer would be stale, so it
    // is checked against the log manager of the moment.
    Ogre::LogManager& logs = Ogre::LogManager::getSingleton();
    try {
        applicationLogInstance = logs.getLog(applicationLogName);
    } catch (const Ogre::Exception&) {
        applicationLogInstance = logs.createLog(applicationLogName, false, true, false);
    }
    return applicationLogInstance;
}

void logApplicationMessage(const std::string& text)
{
    applicationLog()->logMessage(text, Ogre::LML_NORMAL, false);
}

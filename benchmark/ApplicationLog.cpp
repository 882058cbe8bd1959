#include "benchmark/ApplicationLog.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

namespace {
Ogre::Log* applicationLogInstance = nullptr;
// The log belongs to the engine's log manager; should the engine be torn down and
// started again in one process (tests do), the old log is gone with it.
Ogre::LogManager* owningLogManager = nullptr;
}

Ogre::Log* applicationLog()
{
    Ogre::LogManager* logManager = Ogre::LogManager::getSingletonPtr();
    if (!applicationLogInstance || owningLogManager != logManager) {
        applicationLogInstance = logManager->createLog("Application.log", false, true, false);
        owningLogManager = logManager;
    }
    return applicationLogInstance;
}

void logApplicationMessage(const std::string& text)
{
    applicationLog()->logMessage(text, Ogre::LML_NORMAL, false);
}

#include "benchmark/ApplicationLog.h"

#include <OgreException.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <ctime>
#include <memory>

#include "app/ConsoleLog.h"
#include "benchmark/ResultFile.h"

namespace {
const char* const applicationLogName = "Application.log";

// The engine's log writes its file through a stream that hides a failed write, so the
// file is written here, line for line as the engine would write it.
std::unique_ptr<ResultFile>& logFile()
{
    static std::unique_ptr<ResultFile> file;
    return file;
}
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
        logFile().reset();
        logFile() = std::make_unique<ResultFile>(applicationLogName);
        return createConsoleLog(logs, applicationLogName, false, true);
    }
}

void logApplicationMessage(const std::string& text)
{
    Ogre::Log* log = applicationLog();
    if (ResultFile* file = logFile().get()) {
        const std::time_t now = std::time(nullptr);
        const std::tm* local = std::localtime(&now);
        file->print("%02d:%02d:%02d: ", local->tm_hour, local->tm_min, local->tm_sec);
        file->write(text + "\n");
        file->flush();
    }
    // The listeners, and the copy on stdout that keeps the figures when no file can be written.
    log->logMessage(text, Ogre::LML_NORMAL, false);
}

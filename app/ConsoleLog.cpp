/*
 * Makes an engine log whose console copy is written by the engine on a terminal, or by one shared
 * listener otherwise.
 */
#include "app/ConsoleLog.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <iostream>
#include <unistd.h>

namespace {
class PlainConsoleEcho : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String&, bool&) override
    {
        // Ogre masks messages meant for the log file alone.
        if (maskDebug)
            return;
        std::ostream& out = level >= Ogre::LML_WARNING ? std::cerr : std::cout;
        out << message << std::endl;
    }
};

// The log keeps only a pointer to its listener, so this object must outlive it.
PlainConsoleEcho plainEcho;
}

Ogre::Log* createConsoleLog(Ogre::LogManager& logs, const std::string& name, bool defaultLog,
                            bool suppressFileOutput)
{
    const bool terminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
    Ogre::Log* log = logs.createLog(name, defaultLog, terminal, suppressFileOutput);
    if (!terminal)
        log->addListener(&plainEcho);
    return log;
}

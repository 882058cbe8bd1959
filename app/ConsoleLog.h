#pragma once

#include <string>

namespace Ogre {
class Log;
class LogManager;
}

// A log that echoes its lines to the console as the engine's logs do (warnings and worse
// on stderr, the rest on stdout). The engine colours them whenever TERM names an xterm,
// also into a pipe or a file; so unless stdout and stderr are both terminals, the lines
// go out here as plain text.
Ogre::Log* createConsoleLog(Ogre::LogManager& logs, const std::string& name, bool defaultLog,
                            bool suppressFileOutput);

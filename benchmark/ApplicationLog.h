#pragma once

#include <string>

namespace Ogre {
class Log;
}

// "Application.log", a log of its own beside the engine's, made on first use; its
// messages also go to stdout.
Ogre::Log* applicationLog();
void logApplicationMessage(const std::string& text);

#pragma once

#include <string>

namespace Ogre {
class Root;
}

// Checks of the engine's own configuration files where the engine lets a fault pass
// without a useful word. Each failure is a std::runtime_error naming file and value.

// After the engine root is made: the plugin list was read and gave a render system.
void requireRenderSystem(Ogre::Root& root, const std::string& pluginsFile);

// Before the configuration dialog: a saved configuration, when there is one, can be
// read and holds only options its render system has and a video mode that is a window
// size. A file that names no render system a plugin provides (or is no configuration
// file at all) is only noted on stderr. Then, as without a file, the dialog opens with
// the first render system there is already chosen.
void checkSavedConfiguration(Ogre::Root& root, const std::string& configFile);

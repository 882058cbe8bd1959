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
// size. A render system that no plugin provides is only noted on stderr: the dialog
// then offers the render systems there are.
void checkSavedConfiguration(Ogre::Root& root, const std::string& configFile);

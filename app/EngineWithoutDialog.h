#pragma once

#include <stdexcept>
#include <string>

namespace Ogre {
class LogListener;
class LogManager;
class Root;
class RenderWindow;
}

// How many mipmaps the program's textures get by default (the window's, and an export of
// what it shows).
const unsigned programTextureMipmaps = 5;

// What a start without the dialog asks for.
struct EngineStart {
    std::string logFile;                     // the engine's log, in this file only
    Ogre::LogListener* listener = nullptr;   // hears every line, from before the scripts are parsed
    std::string windowTitle;
    unsigned windowSize = 64;                // the window only gives the programs a GL context
    bool hiddenWindow = false;
    bool resources = true;                   // resources.cfg's locations, declared and initialised
    bool programMipmaps = false;             // programTextureMipmaps, as the window's textures have
};

// The engine could not start: no OpenGL render system in plugins.cfg, or a resource
// location that cannot be read. what() says which, without the program's name.
class EngineStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The engine started from the run directory (plugins.cfg, resources.cfg) with the OpenGL
// render system and a small window of its own, without the configuration dialog: for the
// export, the bake and the tools. The order is the application shell's: log, root and
// render system, resource locations, window, then the resource groups. Throws
// EngineStartError, with the engine's own words where the engine failed (no display, no
// OpenGL); what was made is taken down again.
class EngineWithoutDialog {
public:
    explicit EngineWithoutDialog(const EngineStart& start);
    ~EngineWithoutDialog();
    EngineWithoutDialog(const EngineWithoutDialog&) = delete;
    EngineWithoutDialog& operator=(const EngineWithoutDialog&) = delete;

    Ogre::Root& root() const { return *engineRoot; }
    Ogre::RenderWindow& window() const { return *contextWindow; }

private:
    void stop();

    Ogre::LogManager* logs = nullptr;
    Ogre::Root* engineRoot = nullptr;
    Ogre::RenderWindow* contextWindow = nullptr;
};

#include "app/EngineWithoutDialog.h"

#include <Ogre.h>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/ResourceLocations.h"

EngineWithoutDialog::EngineWithoutDialog(const EngineStart& start)
{
    // Our own log manager, so the log goes to the file only: stderr keeps the program's lines.
    logs = new Ogre::LogManager;
    Ogre::Log* log = logs->createLog(start.logFile, true, false, false);
    if (start.listener)
        log->addListener(start.listener);
    makeRoot();
    std::optional<std::string> failure;
    try {
        Ogre::RenderSystem* renderSystem = engineRoot->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!renderSystem)
            throw EngineStartError("the engine has no OpenGL render system (plugins.cfg in the run directory?)");
        engineRoot->setRenderSystem(renderSystem);
        if (start.resources)
            addResourceLocationsFrom("resources.cfg", std::cerr);
        engineRoot->initialise(false);
        Ogre::NameValuePairList options;
        options["vsync"] = "false";
        if (start.hiddenWindow)
            options["hidden"] = "true";
        contextWindow =
            engineRoot->createRenderWindow(start.windowTitle, start.windowSize, start.windowSize, false, &options);
        contextWindow->setAutoUpdated(false);
        if (start.programMipmaps)
            Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(programTextureMipmaps);
        if (start.resources)
            Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    } catch (const EngineStartError&) {
        stop();
        throw;
    } catch (const Ogre::Exception& error) {
        failure = error.getDescription();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        stop();
        throw;
    }
    // The engine's exception may belong to a plugin that stop() unloads, so it is gone
    // (caught and destroyed) before the plugins are: its words go on in one of our own.
    if (failure) {
        stop();
        throw EngineStartError(*failure);
    }
}

void EngineWithoutDialog::makeRoot()
{
    try {
        engineRoot = new Ogre::Root("plugins.cfg", "", "");
    } catch (const Ogre::Exception& error) {
        // A plugin that throws while the root is made (the OpenGL one without an X display)
        // is unloaded again with the half-made root, and the exception's destructor with it:
        // the exception is kept for good, never released, and only its words go on.
        const std::string words = error.getDescription();
        new std::exception_ptr(std::current_exception());
        delete logs;
        logs = nullptr;
        throw EngineStartError("the engine could not load its plugins: " + words);
    }
}

EngineWithoutDialog::~EngineWithoutDialog()
{
    stop();
}

void EngineWithoutDialog::stop()
{
    delete engineRoot;
    engineRoot = nullptr;
    contextWindow = nullptr;
    delete logs;
    logs = nullptr;
}

#include "app/EngineWithoutDialog.h"

#include <Ogre.h>
#include <iostream>
#include <optional>
#include <string>

#include "app/EngineRoot.h"
#include "app/ResourceLocations.h"

EngineWithoutDialog::EngineWithoutDialog(const EngineStart& start)
{
    // Our own log manager, so the log goes to the file only: stderr keeps the program's lines.
    logs = new Ogre::LogManager;
    Ogre::Log* log = logs->createLog(start.logFile, true, false, false);
    if (start.listener)
        log->addListener(start.listener);
    std::optional<std::string> failure;
    try {
        engineRoot = makeEngineRoot("plugins.cfg", "", "");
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
    } catch (const EnginePluginsError& error) {
        failure = std::string("the engine could not load its plugins: ") + error.what();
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

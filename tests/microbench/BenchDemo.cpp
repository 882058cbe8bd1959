#include "BenchDemo.h"

#include <stdexcept>
#include <unistd.h>

TestDemo& benchDemo()
{
    static TestDemo* demo = nullptr;
    if (demo)
        return *demo;
    // resources.cfg and the media it names are relative to the run directory.
    if (chdir(VANTOREL_RUN_DIR) != 0)
        throw std::runtime_error("cannot enter " VANTOREL_RUN_DIR);
    demo = new TestDemo();
    if (!demo->start())
        throw std::runtime_error("the application did not start");
    // Quiet the engine's log so that it does not mix with the figures.
    Ogre::LogManager::getSingleton().getDefaultLog()->setDebugOutputEnabled(false);
    return *demo;
}

#include <Ogre.h>
#include <exception>

#include "app/ErrorBox.h"
#include "benchmark/ShutdownSignals.h"
#include "demo/DemoApplication.h"

// The command line is ignored.
int main(int, char**)
{
    installShutdownSignalHandlers();
    DemoApplication* application = new DemoApplication();
    try {
        application->run();
    } catch (const Ogre::Exception& error) {
        showErrorBox(error.getFullDescription());
    } catch (const std::exception& error) {
        showErrorBox(error.what());
    }
    delete application;
    return 0;
}

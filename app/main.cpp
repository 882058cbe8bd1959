#include <Ogre.h>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/ErrorBox.h"
#include "app/ShutdownSignals.h"
#include "demo/DemoApplication.h"
#include "input/InputDispatcher.h"

// The command line is ignored. The status is 0 after a normal quit or a cancelled
// configuration dialog and 1 after a reported exception.
int main(int, char**)
{
    installShutdownSignalHandlers();
    DemoApplication* application = new DemoApplication();
    bool failed = false;
    std::string report;
    try {
        application->run();
    } catch (const Ogre::Exception& error) {
        failed = true;
        report = error.getFullDescription();
    } catch (const std::exception& error) {
        failed = true;
        report = error.what();
    }
    if (failed) {
        // The input devices grab keyboard and pointer of the render window; the box
        // could not be answered while they exist.
        InputDispatcher::releaseDevices();
        showErrorBox(report);
    }
    delete application;
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

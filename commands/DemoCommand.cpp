#include <Ogre.h>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "app/ErrorBox.h"
#include "benchmark/ResultFile.h"
#include "commands/Commands.h"
#include "commands/ProgramCatalogue.h"
#include "input/InputDispatcher.h"

// Without options: the configuration dialog, then the window; F5 starts the benchmark.
int runDemo(ProgramOptions& options)
{
    ProgramCatalogue catalogue = openProgramCatalogue(options);
    return runDemoWindow(std::move(catalogue.application));
}

int runDemoWindow(std::unique_ptr<DemoApplication> application)
{
    std::string report;
    try {
        application->run();
    } catch (const Ogre::Exception& error) {
        report = error.getFullDescription();
    } catch (const std::exception& error) {
        report = error.what();
    }
    if (!report.empty()) {
        // The input devices grab keyboard and pointer of the render window; the box
        // could not be answered while they exist.
        InputDispatcher::releaseDevices();
        showErrorBox(report);
    }
    // The benchmark notes an aborted phase as the demo goes.
    application.reset();
    if (!report.empty())
        return EXIT_FAILURE;
    if (!resultWriteFailures().empty()) {
        // Each file was named as it failed; the results themselves went to stdout.
        std::cerr << "VantorelDemo: results could not be written" << std::endl;
        return resultsNotWritten;
    }
    return EXIT_SUCCESS;
}

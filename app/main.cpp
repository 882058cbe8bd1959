#include <Ogre.h>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/ErrorBox.h"
#include "app/ShutdownSignals.h"
#include "benchmark/BenchmarkOptions.h"
#include "demo/DemoApplication.h"
#include "input/InputDispatcher.h"

// The command line only ever asks for a benchmark of chosen phases (--phases, --rounds).
// The status is 0 after a normal quit or a cancelled configuration dialog, 1 after a
// reported exception and 2 after a command line that could not be read.
int main(int argc, char** argv)
{
    installShutdownSignalHandlers();
    DemoApplication* application = new DemoApplication();
    try {
        const std::vector<BenchmarkPhase> table =
            makePhaseTable(application->benchmarkMeshes(), application->materialNames());
        BenchmarkSchedule schedule;
        if (parseBenchmarkOptions(std::vector<std::string>(argv + 1, argv + argc), table, schedule)) {
            application->scheduleBenchmark(schedule);
            const size_t runs = schedule.phases.size() * size_t(schedule.rounds);
            std::cout << "Benchmark: " << schedule.phases.size() << " phases x " << schedule.rounds << " rounds, "
                      << float(runs) * benchmarkPhaseSeconds << " s of phases" << std::endl;
        }
    } catch (const std::invalid_argument& error) {
        std::cerr << "VantorelDemo: " << error.what() << "\n" << benchmarkOptionsUsage();
        delete application;
        return 2;
    }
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

#include <Ogre.h>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "app/ErrorBox.h"
#include "benchmark/BenchmarkOptions.h"
#include "benchmark/ShutdownSignals.h"
#include "demo/DemoApplication.h"

// The command line only ever asks for a benchmark of chosen phases (--phases, --rounds).
int main(int argc, char** argv)
{
    installShutdownSignalHandlers();
    DemoApplication* application = new DemoApplication();
    try {
        const std::vector<BenchmarkPhase> table =
            makePhaseTable(application->meshFiles(), application->materialNames());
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

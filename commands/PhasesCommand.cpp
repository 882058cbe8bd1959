#include <iostream>

#include "benchmark/BenchmarkRun.h"
#include "benchmark/RunTables.h"
#include "commands/Commands.h"
#include "commands/ProgramCatalogue.h"

// --phases LIST: the window runs the chosen phases (round by round, or their ratios in
// paired blocks), then the program quits.
int runPhases(ProgramOptions& options)
{
    ProgramCatalogue catalogue = openProgramCatalogue(options);
    const BenchmarkSchedule& schedule = *options.schedule;
    writeRunTables(catalogue.phases, catalogue.ratios, schedule.phases);
    catalogue.application->scheduleBenchmark(schedule);
    const size_t runs = schedule.phases.size() * size_t(schedule.rounds);
    if (const auto& paired = schedule.paired)
        std::cout << "Benchmark: " << paired->ratios.size() << " ratios in paired blocks of " << paired->blockSeconds
                  << " s after " << paired->settleSeconds << " s, until told to stop" << std::endl;
    else
        std::cout << "Benchmark: " << schedule.phases.size() << " phases x " << schedule.rounds << " rounds, "
                  << float(runs) * benchmarkPhaseSeconds << " s of phases" << std::endl;
    return runDemoWindow(std::move(catalogue.application));
}

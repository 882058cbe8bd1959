#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sstream>

#include "model/ImportInChild.h"

// What reading a --mesh file in a child process costs against reading it in the process:
//   VANTOREL_BENCH_MESH=FILE build/tests/microbench/import_bench --benchmark_repetitions=3
// The child's share is the fork, the pipe and the copy of the triangles into the parent.
namespace {
const char* benchFile()
{
    const char* path = std::getenv("VANTOREL_BENCH_MESH");
    return path ? path : "";
}

void InProcess(benchmark::State& state)
{
    for (auto _ : state) {
        ImportedBuilding building = importBuilding(benchFile());
        benchmark::DoNotOptimize(building.geometry.indices.data());
        state.counters["triangles"] = double(building.geometry.triangleCount());
    }
}

void InChild(benchmark::State& state)
{
    std::ostringstream errors;
    const ImportLimits limits = importLimitsFromEnvironment(errors);
    for (auto _ : state) {
        ImportedBuilding building = importBuildingInChild(benchFile(), limits);
        benchmark::DoNotOptimize(building.geometry.indices.data());
        state.counters["triangles"] = double(building.geometry.triangleCount());
    }
}
}

BENCHMARK(InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(InChild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

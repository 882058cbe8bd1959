#include <benchmark/benchmark.h>

#include "BenchDemo.h"

// One full rebuild of the N x N grid on the real scene manager: every entity and node
// destroyed and made again, the material applied. Goal at N = 25: 20 ms or less.
static void buildGrid(benchmark::State& state)
{
    TestDemo& demo = benchDemo();
    demo.grid.selectMesh(int(state.range(0)));
    demo.setGridSize(int(state.range(1)));
    for (auto _ : state)
        demo.grid.buildGrid();
    state.SetLabel(demo.grid.meshCatalogue[demo.grid.currentMesh].meshFile);
    state.counters["instances"] = double(demo.grid.gridEntities.size());
    demo.setGridSize(1);
    demo.grid.selectMesh(0);
}
BENCHMARK(buildGrid)
    ->ArgNames({"mesh", "N"})
    ->Args({0, 25})
    ->Args({4, 25})
    ->Args({5, 25})
    ->Args({0, 5})
    ->Unit(benchmark::kMillisecond);

#include <benchmark/benchmark.h>

#include "BenchDemo.h"

// The demo's own step of one frame on the detail page (the most text) with no benchmark
// running: held keys, orbit camera, both overlay texts rebuilt and set, the upload.
// Goal: 50 microseconds or less.
static void frameStartedOnTheDetailPage(benchmark::State& state)
{
    TestDemo& demo = benchDemo();
    demo.grid.selectMesh(0);
    demo.selectMaterial(19);
    demo.setGridSize(1);
    demo.infoPage = 1;
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = 0.016f;
    event.timeSinceLastFrame = 0.016f;
    for (auto _ : state)
        benchmark::DoNotOptimize(demo.frameStarted(event));
    state.SetLabel(demo.grid.currentMaterialEntry().materialName);
    demo.infoPage = 0;
}
BENCHMARK(frameStartedOnTheDetailPage)->Unit(benchmark::kMicrosecond);

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "BenchmarkDriving.h"
#include "benchmark/BenchmarkRun.h"

// Every allocation of this test program is counted, so a test can see whether a stretch
// of its own code allocated.
namespace {
std::atomic<size_t> allocations(0);
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {
struct RateCase {
    const char* name;
    float dt;
    size_t framesOfNoTime; // inserted once the first frame has counted
};

// Both far beyond the frames stored at once (FrameTimeFile::capacity).
const RateCase rateCases[] = {
    {"50,000 frames a second", 2e-5f, 0},
    {"frames of no time, as a clock of whole microseconds gives", 1e-4f, 100000},
};
}

TEST(BenchmarkAllocation, NoFrameWithinAPhaseAllocatesAtAnyFrameRate)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(c.name);
        size_t allocatingFrames = 0;
        size_t frames = 0;
        {
            BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{92}, 1});
            size_t framesOfNoTime = c.framesOfNoTime;
            while (!run.isFinished()) {
                const int32_t phase = run.getPhase();
                const bool noTime = framesOfNoTime > 0 && run.getFrameCount() > 0;
                framesOfNoTime -= noTime ? 1 : 0;
                const size_t before = allocations;
                run.update(noTime ? 0.0f : c.dt);
                // Only the frame that ends a phase, never counted, may build text and scenes.
                if (run.getPhase() == phase && allocations != before)
                    ++allocatingFrames;
                ++frames;
            }
        }
        EXPECT_EQ(allocatingFrames, 0u) << "of " << frames << " frames";

        // Every counted frame was kept, though the storage filled up more than once.
        const std::vector<std::string> results = fileLines("Results.csv");
        ASSERT_EQ(results.size(), 2u);
        const size_t counted = std::stoul(results[1].substr(results[1].rfind(',', results[1].rfind(',') - 1) + 1));
        EXPECT_GT(counted, 2 * FrameTimeFile::capacity);
        const std::vector<std::string> frameTimes = fileLines("Frames.csv");
        ASSERT_EQ(frameTimes.size(), counted + 1);
        EXPECT_EQ(frameTimes.back().rfind("92,1," + std::to_string(counted) + ",", 0), 0u) << frameTimes.back();
    }
}

TEST(BenchmarkAllocation, NoFrameWithinAPairedBlockAllocates)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ControllerPipe controller;
    PairedBlocksOptions options;
    options.ratios = {{1, 70, 89}};
    BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89}, 1, options});
    size_t allocatingFrames = 0;
    size_t frames = 0;
    // Its warm-up (a block of each of the two phases), then three blocks.
    while (run.getPhase() < 5) {
        // Far beyond the frames stored at once, so the storage fills within a block.
        const int32_t phase = run.getPhase();
        const size_t before = allocations;
        run.update(2e-5f);
        if (run.getPhase() == phase && allocations != before)
            ++allocatingFrames;
        ++frames;
    }
    EXPECT_EQ(allocatingFrames, 0u) << "of " << frames << " frames";
    controller.say("stop\n");
    while (!run.isFinished())
        run.update(0.5f);
    EXPECT_EQ(fileLines("Blocks.csv").size(), 5u);
}

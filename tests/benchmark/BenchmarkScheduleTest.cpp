#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "BenchmarkDriving.h"
#include "benchmark/BenchmarkRun.h"

// Chosen phases round by round, and the frame times and phase results every run writes
// to "Frames.csv" and "Results.csv" in the working directory.

namespace {
// The lines of Frames.csv one visit of a phase writes for frames of the given milliseconds.
std::vector<std::string> visitLines(int phase, int round, const std::vector<std::string>& milliseconds)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < milliseconds.size(); ++i)
        lines.push_back(std::to_string(phase) + "," + std::to_string(round) + "," + std::to_string(i + 1) + "," +
                        milliseconds[i]);
    return lines;
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}
}

TEST(BenchmarkSchedule, ChosenPhasesRunRoundByRoundAndLogTheirOrder)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    demo.benchmark = std::make_unique<BenchmarkRun>(&demo, demo.getCamera(), BenchmarkSchedule{{91, 50}, 2});
    ASSERT_EQ(demo.benchmark->getPhaseCount(), 4);

    const int expectedOrder[] = {91, 50, 91, 50};
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_NE(demo.benchmark, nullptr);
        ASSERT_EQ(demo.benchmark->getPhase(), visit);
        ASSERT_EQ(demo.benchmark->tablePhase(), expectedOrder[visit]);
        const bool earlyZ = expectedOrder[visit] == 91;
        EXPECT_EQ(demo.grid.currentMesh, earlyZ ? 3 : 0);
        EXPECT_EQ(demo.grid.currentMaterialEntry().materialName,
                  earlyZ ? "VT_DiffuseCube_FullyTexturedRooms_EarlyZOut" : "VT_DiffuseCube_FullyTexturedRooms16");
        EXPECT_EQ(demo.benchmark->isOnOrbitPath(), earlyZ);
        EXPECT_EQ(overlayCaption("HUD/Materials"),
                  "Vantorel version 10\nRunning benchmark\nProgress: phase " + std::to_string(visit + 1) + " of 4 (" +
                      std::to_string(6 * visit) + "s of 24s elapsed)\nCurrently testing: " +
                      (earlyZ ? "early z out on and off" : "number of walls in the interior, with textures"));
        // 0.5 s of warm-up, then visit + 1 frames of 2 s, 1.5 s and 1.25 s; the next one ends the phase.
        const float counted[] = {2.0f, 1.5f, 1.25f};
        ASSERT_TRUE(demo.renderFrame(0.5f));
        for (int frame = 0; frame <= visit && frame < 3; ++frame)
            ASSERT_TRUE(demo.renderFrame(counted[frame]));
        ASSERT_TRUE(demo.renderFrame(6.0f));
    }
    ASSERT_EQ(demo.benchmark, nullptr);

    ASSERT_EQ(log.messages.size(), 1u);
    const std::string& results = log.messages[0];
    EXPECT_NE(results.find("\nPhases: 91 50\nRounds: 2\nResults:\n"
                           "  Early z out\tEarly z-out on\t1\t1\n"
                           "  Frequency of the interior walls (with textures)\t10\t1\t2\n"
                           "  Early z out\tEarly z-out on\t1\t3\n"
                           "  Frequency of the interior walls (with textures)\t10\t1\t3\n"
                           "  Finished benchmarking!"),
              std::string::npos)
        << results;

    std::vector<std::string> expected = {"phase,round,frame,milliseconds"};
    append(expected, visitLines(91, 1, {"2000.000"}));
    append(expected, visitLines(50, 1, {"2000.000", "1500.000"}));
    append(expected, visitLines(91, 2, {"2000.000", "1500.000", "1250.000"}));
    append(expected, visitLines(50, 2, {"2000.000", "1500.000", "1250.000"}));
    EXPECT_EQ(fileLines("Frames.csv"), expected);
    expectResultsFileMatches(results, {{91, 1}, {50, 1}, {91, 2}, {50, 2}});
}

TEST(BenchmarkSchedule, FramesOfAnInterruptedPhaseAreKept)
{
    auto demo = std::make_unique<TestDemo>();
    ASSERT_TRUE(demo->start());
    startBenchmark(*demo);
    ASSERT_TRUE(demo->renderFrame(1.0f));
    ASSERT_TRUE(demo->renderFrame(0.25f));
    ASSERT_TRUE(demo->renderFrame(4.75f)); // ends phase 0 with two frames
    ASSERT_TRUE(demo->renderFrame(1.5f));
    ASSERT_TRUE(demo->renderFrame(0.125f));
    // Written as each phase ends, before the run is over.
    std::vector<std::string> expected = {"phase,round,frame,milliseconds"};
    append(expected, visitLines(0, 1, {"1000.000", "250.000"}));
    EXPECT_EQ(fileLines("Frames.csv"), expected);

    const std::vector<std::string> phaseResults = {"phase,round,test,variant,instances,frames,counted_seconds",
                                                   "0,1,polygonized versus Vantorelled,polygonized,1,2,1.250000"};
    EXPECT_EQ(fileLines("Results.csv"), phaseResults);

    demo.reset(); // shutting down during phase 1
    append(expected, visitLines(1, 1, {"1500.000", "125.000"}));
    EXPECT_EQ(fileLines("Frames.csv"), expected);
    // The phase cut short has no frame count in the log, and no results line.
    EXPECT_EQ(fileLines("Results.csv"), phaseResults);
}

TEST(BenchmarkSchedule, AScheduledRunStartsOnceTheFramesSettleAndEndsTheProgram)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    demo.scheduleBenchmark(BenchmarkSchedule{{92}, 1});
    ASSERT_TRUE(demo.renderFrame(2.0f));
    EXPECT_EQ(demo.benchmark, nullptr);
    // 3 s of frames: phase 92 starts and, as in the frame of F5, takes the frame's time.
    ASSERT_TRUE(demo.renderFrame(1.0f));
    ASSERT_NE(demo.benchmark, nullptr);
    EXPECT_EQ(demo.benchmark->tablePhase(), 92);
    EXPECT_EQ(demo.grid.currentMaterialEntry().materialName, "VT_Ceiling");

    ASSERT_TRUE(demo.renderFrame(6.0f)); // finishes: the run is gone, the loop ends next frame
    EXPECT_EQ(demo.benchmark, nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("\nPhases: 92\nRounds: 1\nResults:\n  Different materials\tVT_Ceiling\t1\t1\n"
                                   "  Finished benchmarking!"),
              std::string::npos);
    EXPECT_FALSE(demo.renderFrame(0.1f));
    EXPECT_EQ(demo.benchmark, nullptr); // not started again
}

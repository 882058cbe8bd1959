/*
 * Checks what a benchmark run writes to the application log when it completes, when the
 * application is shut down in mid-phase and when F5 is pressed again while it runs. The tests
 * start a run through the shared driving helpers, feed it frames of chosen lengths and read the
 * captured messages afterwards. A complete run logs one message, the results, while an aborted one
 * logs the abort line and then the results so far. Nothing is logged while a run is still going,
 * which the tests use as a sign that it was not torn down.
 */
#include <gtest/gtest.h>
#include <memory>

#include "BenchmarkDriving.h"
#include "CatalogueRows.h"
#include "benchmark/BenchmarkRun.h"

namespace {
const std::string abortLine = "BENCHMARKING ABORTED, NOT FINISHED!";

// Built from the options the render system reports at the time of the call, so the expected text
// fits the machine the test runs on. It needs a started engine.
std::string expectedHeader()
{
    std::string header = "\nBENCHMARK\nSystem information:";
    for (const auto& option : Ogre::Root::getSingleton().getRenderSystem()->getConfigOptions())
        header += "\n  " + option.first + ": " + option.second.currentValue;
    return header + "\nResults:\n";
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size check comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

TEST(BenchmarkLogging, CompleteRunLogsOnlyTheResults)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    startBenchmark(demo);
    // Frames of 2 s: two counted frames per phase, the third ends it.
    for (int frame = 0; frame < 3 * expectedPhaseCount() && demo.benchmark; ++frame)
        ASSERT_TRUE(demo.renderFrame(2.0f));
    ASSERT_EQ(demo.benchmark, nullptr);

    ASSERT_EQ(log.messages.size(), 1u);
    const std::string& results = log.messages[0];
    const std::string header = expectedHeader();
    EXPECT_EQ(results.substr(0, header.size()), header);
    EXPECT_NE(header.find("\n  Full Screen: No"), std::string::npos);
    // The leading 2 is the frame count of the last row, so this also shows that the last phase was
    // completed before the closing line.
    EXPECT_TRUE(endsWith(results, "2\n  Finished benchmarking!")) << results.substr(results.size() - 60);
    EXPECT_EQ(completedRowFrameCounts(results), std::vector<long>(expectedPhaseCount(), 2));
    for (const char* row : {"\n  polygonized versus Vantorelled\tpolygonized\t1\t2\n"
                            "  polygonized versus Vantorelled\tVT\t1\t2\n"
                            "  polygonized versus Vantorelled\tpolygonized\t4\t2\n",
                            "\n  Frequency of the interior walls (with textures)\t10\t1\t2\n",
                            "\n  Different materials\tVT_Ceiling\t1\t2\n"})
        EXPECT_NE(results.find(row), std::string::npos) << row;
    std::vector<std::pair<int, int>> visits;
    // A run started with F5 goes through the table once, so each phase is visited in round 1.
    for (int p = 0; p < expectedPhaseCount(); ++p)
        visits.push_back({p, 1});
    expectResultsFileMatches(results, visits);
}

namespace {
struct AbortCase {
    int phase;
    // The row as it stands before its frame count is known: without the two leading spaces, and
    // ending in a tab.
    const char* openRow;
};

// One case from each of three groups of phases. In the second, the wall frequency rises by 10 per
// phase from 10 at phase 50, so phase 57 has 80.
const AbortCase abortCases[] = {
    {0, "polygonized versus Vantorelled\tpolygonized\t1\t"},
    {57, "Frequency of the interior walls (with textures)\t80\t1\t"},
    {91, "Early z out\tEarly z-out on\t1\t"},
};
}

TEST(BenchmarkLogging, ShuttingDownDuringAPhaseLogsTheAbortAndTheResultsSoFar)
{
    for (const AbortCase& c : abortCases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase));
        // Held by pointer so that the test can destroy the application while the capture, and the
        // messages in it, live on.
        auto demo = std::make_unique<TestDemo>();
        ASSERT_TRUE(demo->start());
        ApplicationLogCapture log;
        startBenchmark(*demo);
        advanceToPhase(*demo, c.phase);
        // The two frames add up to 3 s of the phase's 6 s, so the phase is still open and its row
        // has no count yet.
        ASSERT_TRUE(demo->renderFrame(1.5f));
        ASSERT_TRUE(demo->renderFrame(1.5f));
        ASSERT_TRUE(log.messages.empty());

        demo.reset(); // the application's destructor ends the running benchmark

        ASSERT_EQ(log.messages.size(), 2u);
        EXPECT_EQ(log.messages[0], abortLine);
        const std::string& results = log.messages[1];
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(results.rfind("\nBENCHMARK\nSystem information:", 0), 0u);
        EXPECT_TRUE(endsWith(results, std::string("\n  ") + c.openRow + "\n" + abortLine))
            << results.substr(results.rfind("\n  "));
        // The phases before the abort were each ended by a single 6 s frame, which is not counted.
        // Phase 57 therefore leaves 57 zeros, and phase 0 an empty list.
        EXPECT_EQ(completedRowFrameCounts(results), std::vector<long>(size_t(c.phase), 0));
    }
}

TEST(BenchmarkLogging, F5DuringARunChangesNothing)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    startBenchmark(demo);
    advanceToPhase(demo, 3);
    ASSERT_TRUE(demo.renderFrame(1.5f));
    BenchmarkRun* running = demo.benchmark.get();
    const std::string results = running->resultsText();
    const std::string caption = overlayCaption("HUD/Materials");

    demo.keyboard.tap(OIS::KC_F5);
    // With the 1.5 s before it the phase stands at 2 s. Both frames lie past the warm-up of 1 s,
    // hence the count of 2 below.
    ASSERT_TRUE(demo.renderFrame(0.5f));

    EXPECT_EQ(demo.benchmark.get(), running);
    EXPECT_EQ(running->getPhase(), 3);
    EXPECT_EQ(running->getFrameCount(), 2u);
    EXPECT_EQ(running->resultsText(), results);
    EXPECT_EQ(overlayCaption("HUD/Materials"), caption);
    EXPECT_TRUE(log.messages.empty()); // no run was replaced and torn down
}

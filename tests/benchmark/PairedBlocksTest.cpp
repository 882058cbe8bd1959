#include <algorithm>
#include <fcntl.h>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

#include "BenchmarkDriving.h"
#include "benchmark/BenchmarkRun.h"
#include "benchmark/PairedBlocks.h"

// Paired blocks: the order that cancels a steady drift, the controller's lines on stdin,
// and what a paired run writes.

namespace {
std::string blockText(const PairedBlocks::Block& block)
{
    return std::to_string(block.ratio) + ":" + std::to_string(block.pair) + ":" + std::to_string(block.phase);
}

PairedBlocksOptions twoRatios()
{
    PairedBlocksOptions options;
    options.ratios = {{1, 70, 89}, {4, 90, 91}};
    options.blockSeconds = 2.0f;
    options.settleSeconds = 0.5f;
    return options;
}

// One block: two frames within the settle, then `counted` frames of 0.5 s (two at least);
// the next frame ends it.
void runBlock(BenchmarkRun& run, int counted)
{
    run.update(0.25f);
    run.update(0.25f);
    for (int i = 0; i < counted; ++i)
        run.update(0.5f);
    run.update(2.0f);
}

// The warm-up: each phase drawn in one frame.
void skipWarmUp(BenchmarkRun& run)
{
    while (run.isWarmingUp())
        run.update(0.25f);
}
}

TEST(PairedBlocks, EachRatiosPairsAlternateTheirOrderAndTheRatiosTakeTurns)
{
    PairedBlocks blocks({{0, 48, 49}, {3, 105, 95}});
    std::vector<std::string> order;
    for (int i = 0; i < 8; ++i)
        order.push_back(blockText(blocks.next()));
    // Ratio 0: A B, then B A; ratio 3 likewise, each pair numbered per ratio.
    const std::vector<std::string> expected = {"0:1:48", "0:1:49", "3:1:105", "3:1:95",
                                               "0:2:49", "0:2:48", "3:2:95",  "3:2:105"};
    EXPECT_EQ(order, expected);

    // Narrowed in the middle of a pair: the pair is finished first.
    EXPECT_EQ(blockText(blocks.next()), "0:3:48");
    EXPECT_TRUE(blocks.measureOnly({3, 7}));
    EXPECT_EQ(blockText(blocks.next()), "0:3:49");
    std::vector<std::string> narrowed;
    for (int i = 0; i < 4; ++i)
        narrowed.push_back(blockText(blocks.next()));
    EXPECT_EQ(narrowed, (std::vector<std::string>{"3:3:105", "3:3:95", "3:4:95", "3:4:105"}));
    // Rows not measured here change nothing.
    EXPECT_FALSE(blocks.measureOnly({7}));
    EXPECT_EQ(blockText(blocks.next()), "3:5:105");
}

TEST(PairedBlocks, ThePairsOfARatioStandAtPlacesThatCoverThePathEvenly)
{
    const std::pair<int, float> places[] = {{1, 0.0f}, {2, 0.5f}, {3, 0.25f}, {4, 0.75f}, {5, 0.125f}, {8, 0.875f}};
    for (const auto& [pair, place] : places)
        EXPECT_FLOAT_EQ(pairPathPosition(pair, 0), place) << pair;
    // Shifted as a whole, wrapping round the end of the path.
    EXPECT_FLOAT_EQ(pairPathPosition(4, 0.5f), 0.25f);
    // Any 2^k pairs from the first: one in each 2^-k of the path, whatever the shift.
    for (float shift : {0.0f, 0.3f, 0.97f}) {
        for (int k = 0; k <= 5; ++k) {
            const int count = 1 << k;
            std::vector<int> perStratum(size_t(count), 0);
            for (int pair = 1; pair <= count; ++pair) {
                const float shifted = pairPathPosition(pair, 0) * float(count);
                ++perStratum[size_t(int(shifted))];
                EXPECT_GE(pairPathPosition(pair, shift), 0.0f);
                EXPECT_LT(pairPathPosition(pair, shift), 1.0f);
            }
            EXPECT_EQ(std::count(perStratum.begin(), perStratum.end(), 1), count) << k;
        }
    }
}

TEST(PairedBlocks, ThePlacesGoOutAlongTheStretchAndBack)
{
    const std::pair<float, float> fractions[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {0.9f, 0.2f}};
    for (const auto& [place, fraction] : fractions)
        EXPECT_FLOAT_EQ(stretchFraction(place), fraction) << place;
    // Each turn of two pairs stands half the path apart: one as far from the start of the
    // stretch as the other from its end, whatever the run's shift.
    for (float shift : {0.0f, 0.3f, 0.97f}) {
        for (int pair = 1; pair < 64; pair += 2) {
            const float out = stretchFraction(pairPathPosition(pair, shift));
            const float back = stretchFraction(pairPathPosition(pair + 1, shift));
            EXPECT_NEAR(out + back, 1.0f, 1e-5f) << shift << " " << pair;
        }
    }
}

TEST(PairedBlocks, BothBlocksOfAPairSeeTheSamePlaceWhateverTheirFrameRates)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ControllerPipe controller;
    PairedBlocksOptions options = twoRatios();
    options.pathShift = 0.3f;
    BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89, 90, 91}, 1, options});
    skipWarmUp(run);
    // pair (ratio, pair number) -> every camera position of its frames, per phase
    std::map<std::pair<int, int>, std::map<int, std::vector<Ogre::Vector3>>> seen;
    std::map<std::pair<int, int>, float> placeOf;
    for (int block = 0; block < 12; ++block) {
        const int phase = run.tablePhase();
        const int ratio = phase == 70 || phase == 89 ? 1 : 4;
        const int pair = block / 4 + 1;
        // The two sides of a pair at very different rates: 8 frames against 3.
        const bool fast = phase == 70 || phase == 90;
        const int frames = fast ? 8 : 3;
        const float dt = (options.settleSeconds + options.blockSeconds) / float(frames - 1);
        for (int frame = 0; frame < frames && run.tablePhase() == phase; ++frame) {
            run.update(dt);
            if (run.tablePhase() == phase)
                seen[{ratio, pair}][phase].push_back(demo.getCamera()->getPosition());
        }
        while (run.tablePhase() == phase)
            run.update(dt);
        placeOf[{ratio, pair}] = pairPathPosition(pair, options.pathShift);
    }
    ASSERT_EQ(seen.size(), 6u);
    std::set<float> places;
    for (const auto& [pair, sides] : seen) {
        ASSERT_EQ(sides.size(), 2u);
        const Ogre::Vector3 first = sides.begin()->second.front();
        for (const auto& [phase, positions] : sides) {
            for (const Ogre::Vector3& position : positions)
                EXPECT_TRUE(position.positionEquals(first, 1e-6f))
                    << "ratio " << pair.first << " pair " << pair.second << " phase " << phase << ": " << position
                    << " against " << first;
        }
        places.insert(placeOf[pair]);
    }
    // Three pairs of each ratio: three places, the same for both ratios.
    EXPECT_EQ(places.size(), 3u);
    const std::vector<std::string> blocks = fileLines("Blocks.csv");
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_NE(blocks[1].find(",0.300000"), std::string::npos) << blocks[1];
    EXPECT_NE(blocks[2].find(",0.300000"), std::string::npos) << blocks[2];
}

// The warm-up draws each phase in one frame, however long or short the frames: the first
// frame of a phase pays for its programs, shader code and textures, and the settle of every
// block drops the frames a switch costs.
TEST(PairedBlocks, TheWarmUpDrawsEachPhaseInOneFrameWhateverItsFramesTake)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    ControllerPipe controller;
    for (const float dt : {2.0f, 0.25f, 1 / 256.0f, 0.0f}) {
        SCOPED_TRACE(dt);
        BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89, 90, 91}, 1, twoRatios()});
        std::map<int, int> shown;
        // A warm-up that waited for time would never end at frames of no time.
        for (int frame = 0; frame < 100 && run.isWarmingUp(); ++frame) {
            ++shown[run.tablePhase()];
            run.update(dt);
        }
        EXPECT_EQ(shown, (std::map<int, int>{{70, 1}, {89, 1}, {90, 1}, {91, 1}}));
        EXPECT_EQ(fileLines("Blocks.csv").size(), 1u); // nothing counted
    }
}

TEST(PairedBlocks, ARunWritesEachBlockAsItEndsAndStopsWhenTheControllerSaysSo)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    ApplicationLogCapture log;
    ControllerPipe controller;
    {
        BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89, 90, 91}, 1, twoRatios()});
        ASSERT_TRUE(run.isPaired());
        // First each phase once, in the order the ratios name them, counting nothing.
        std::vector<int> warmUp;
        int warmUpFrames = 0;
        while (run.isWarmingUp()) {
            if (warmUp.empty() || warmUp.back() != run.tablePhase())
                warmUp.push_back(run.tablePhase());
            run.update(0.25f);
            ++warmUpFrames;
        }
        EXPECT_EQ(warmUp, (std::vector<int>{70, 89, 90, 91}));
        EXPECT_EQ(warmUpFrames, 4); // one frame each
        EXPECT_EQ(fileLines("Blocks.csv").size(), 1u);
        EXPECT_EQ(fileLines("Frames.csv").size(), 1u);
        EXPECT_EQ(run.tablePhase(), 70);
        // The first pair stands at the start of the counted stretch, a sixth of the path.
        run.update(0.25f);
        const Ogre::Vector3 sixthOfThePath =
            Ogre::Vector3(-0.2f, 0.5f, 0.1f) * (5 / 6.0f) + Ogre::Vector3(-0.1f, 0.5f, 0.2f) / 6.0f;
        EXPECT_TRUE(demo.getCamera()->getPosition().positionEquals(sixthOfThePath, 1e-6f))
            << demo.getCamera()->getPosition();
        EXPECT_EQ(run.getFrameCount(), 0u);
        run.update(0.25f);
        EXPECT_EQ(run.getFrameCount(), 0u); // begun within the settle
        run.update(0.5f);
        EXPECT_EQ(run.getFrameCount(), 1u);
        // Its seconds are over, but one frame is no rate: it goes on for a second.
        run.update(2.0f);
        EXPECT_EQ(run.tablePhase(), 70);
        EXPECT_EQ(run.getFrameCount(), 2u);
        run.update(0.1f); // ends the block
        EXPECT_EQ(run.tablePhase(), 89);
        EXPECT_EQ(fileLines("Blocks.csv"),
                  (std::vector<std::string>{"block,ratio,pair,phase,test,variant,instances,frames,counted_seconds,"
                                            "path_position",
                                            "1,1,1,70,Frequency of the interior walls (without textures),10,1,2,"
                                            "2.500000,0.000000"}));
        runBlock(run, 2);
        EXPECT_EQ(run.tablePhase(), 90);
        EXPECT_TRUE(run.isOnOrbitPath());

        // Read at the next switch; a pair under way is finished first.
        controller.say("measure 1\n");
        runBlock(run, 2);
        EXPECT_EQ(run.tablePhase(), 91);
        runBlock(run, 2);
        EXPECT_EQ(run.tablePhase(), 89); // ratio 1's second pair: B then A
        runBlock(run, 3);
        EXPECT_EQ(run.tablePhase(), 70);
        controller.say("stop\n");
        runBlock(run, 2);
        EXPECT_TRUE(run.isFinished());
    }
    const std::vector<std::string> blocks = fileLines("Blocks.csv");
    ASSERT_EQ(blocks.size(), 7u);
    const char* const expectedStarts[] = {"1,1,1,70,", "2,1,1,89,", "3,4,1,90,", "4,4,1,91,", "5,1,2,89,", "6,1,2,70,"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(blocks[i + 1].rfind(expectedStarts[i], 0), 0u) << blocks[i + 1];
    const std::vector<std::string> frames = fileLines("Frames.csv");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "phase,block,frame,milliseconds");
    EXPECT_EQ(frames.back(), "70,6,2,500.000");

    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("\nPhases: 70 89 90 91\nPaired ratios: 1 4\nBlocks: 2 s counted after 0.5 s\n"
                                   "Results:\n  Frequency of the interior walls (without textures)\t10\t1\t2\n"),
              std::string::npos)
        << log.messages[0];
    EXPECT_NE(log.messages[0].find("\t1\t2\n  Finished benchmarking!"), std::string::npos) << log.messages[0];
}

TEST(PairedBlocks, ARunEndsWhenItsControllerGoesOrAtItsLimit)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    {
        ControllerPipe controller;
        BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89, 90, 91}, 1, twoRatios()});
        skipWarmUp(run);
        runBlock(run, 2);
        controller.closeWriteEnd();
        runBlock(run, 2);
        EXPECT_TRUE(run.isFinished());
        EXPECT_EQ(fileLines("Blocks.csv").size(), 3u);
    }
    {
        // A stdin that is no pipe (here /dev/null) stops nothing; the limit does.
        const int savedStdin = dup(STDIN_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        close(null);
        PairedBlocksOptions options = twoRatios();
        options.maxSeconds = 6.0f; // beyond the warm-up's shader compiles
        BenchmarkRun run(&demo, demo.getCamera(), BenchmarkSchedule{{70, 89, 90, 91}, 1, options});
        skipWarmUp(run);
        runBlock(run, 2);
        EXPECT_FALSE(run.isFinished());
        usleep(6100000);
        runBlock(run, 2);
        EXPECT_TRUE(run.isFinished());
        dup2(savedStdin, STDIN_FILENO);
        close(savedStdin);
        EXPECT_EQ(fileLines("Blocks.csv").size(), 3u);
    }
}

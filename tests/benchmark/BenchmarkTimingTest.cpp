/*
 * Checks how a run divides frame times into warm-up, counted frames and phase changes, and how the
 * time within a phase moves the camera. The first test plays short lists of frame times, each in a
 * run of its own, and compares the phase, the frame counts and the camera position. The second
 * goes to a phase on the orbit path and checks one point of the circle.
 */
#include <gtest/gtest.h>

#include "BenchmarkDriving.h"
#include "benchmark/BenchmarkRun.h"

namespace {
// A list of frame times and the state expected after the last of them. frameCount belongs to the
// phase then running, completedRows to the phases already ended.
struct TimingCase {
    const char* name;
    std::vector<float> frameTimes;
    int phase;
    unsigned frameCount;
    std::vector<long> completedRows;
    float phaseTime; // read back from where the straight path put the camera
};

// With 5.5, 0.75 and 0.5 s the first frame counts, the second reaches 6.25 s and ends the phase,
// and the third starts from 0, not 0.25, so the phase time is 0.5 s. Of twelve half-second frames
// the first is warm-up, those reaching 1.0 to 5.5 s are the ten counted, and the last ends the
// phase.
const TimingCase timingCases[] = {
    {"a frame reaching exactly 1 s counts", {1.0f}, 0, 1, {}, 1.0f},
    {"frames before 1 s do not count", {0.5f, 0.25f}, 0, 0, {}, 0.75f},
    {"a frame of no time after the warm-up counts", {1.5f, 0.0f}, 0, 2, {}, 1.5f},
    {"a frame reaching exactly 6 s ends the phase and counts in neither", {1.0f, 5.0f}, 1, 0, {1}, 0.0f},
    {"half-second frames count ten per phase", std::vector<float>(12, 0.5f), 1, 0, {10}, 0.0f},
    {"the overshoot past 6 s is dropped", {5.5f, 0.75f, 0.5f}, 1, 0, {1}, 0.5f},
    {"frames of 6 s or more give phases of no frames", {6.0f, 6.0f, 7.5f}, 3, 0, {0, 0, 0}, 0.0f},
};
}

TEST(BenchmarkTiming, UpdateCountsFramesBetweenWarmUpAndPhaseEnd)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    for (const TimingCase& c : timingCases) {
        SCOPED_TRACE(c.name);
        startBenchmark(demo);
        for (float dt : c.frameTimes)
            ASSERT_TRUE(demo.renderFrame(dt));

        EXPECT_EQ(demo.benchmark->getPhase(), c.phase);
        EXPECT_EQ(demo.benchmark->getFrameCount(), c.frameCount);
        EXPECT_EQ(completedRowFrameCounts(demo.benchmark->resultsText()), c.completedRows);
        // The straight path runs from (-0.2, 0.5, 0.1) to (-0.1, 0.5, 0.2) over 6 s.
        const float a = c.phaseTime / 6.0f;
        const Ogre::Vector3 position = demo.getCamera()->getPosition();
        // A phase time of 0.75 s gives a = 0.125, so x = -0.1875 and z = 0.1125.
        EXPECT_NEAR(position.x, -0.2f + 0.1f * a, 1e-5f);
        EXPECT_NEAR(position.y, 0.5f, 1e-5f);
        EXPECT_NEAR(position.z, 0.1f + 0.1f * a, 1e-5f);

        // F5 does nothing while a run is going, so the run must be removed before the next case
        // can start from phase 0.
        demo.benchmark.reset();
    }
}

TEST(BenchmarkTiming, OrbitPathCirclesTheManyBuildingsOncePerPhase)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    startBenchmark(demo);
    advanceToPhase(demo, 90);
    ASSERT_TRUE(demo.renderFrame(1.5f)); // a quarter of the way round
    const Ogre::Vector3 position = demo.getCamera()->getPosition();
    const float theta = 6.2832f * 0.25f;
    // A quarter turn puts the camera about 22.1 to the side of the centre, near (37.6, 0.5,
    // -15.5).
    EXPECT_NEAR(position.x, 15.5f + 22.1f * std::sin(theta), 1e-3f);
    EXPECT_NEAR(position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(position.z, 22.1f * std::cos(theta) - 15.5f, 1e-3f);
    const Ogre::Vector3 towardsCentre = (Ogre::Vector3(15.5f, 0.5f, -15.5f) - position).normalisedCopy();
    // Both vectors have length 1, so their dot product reaches 1 only when the camera looks
    // straight at the centre.
    EXPECT_NEAR(demo.getCamera()->getDirection().dotProduct(towardsCentre), 1.0f, 1e-5f);
}

#pragma once

#include <Ogre.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "benchmark/BenchmarkSchedule.h"
#include "benchmark/ControlInput.h"
#include "benchmark/FrameTimeFile.h"
#include "benchmark/PhaseTable.h"
#include "benchmark/ResultFile.h"

class BenchmarkStage;

// The scripted measurement: phases of six seconds, frames counted after one second of
// warm-up, their times written to "Frames.csv" and each phase's frames and counted
// seconds to "Results.csv" as the run goes, the results logged to "Application.log" at
// the end. F5 runs every phase of the table once; a schedule runs chosen phases round
// by round. A paired schedule measures ratios in short blocks instead, each block's
// line in "Blocks.csv", until the controller on stdin or the limit stops it.
class BenchmarkRun {
public:
    // A completed phase of a run round by round: its frames over its counted seconds.
    struct MeasuredPhase {
        int phase; // of the table
        uint32_t frames;
        double countedSeconds;
    };

    BenchmarkRun(BenchmarkStage* stage, Ogre::Camera* camera);
    BenchmarkRun(BenchmarkStage* stage, Ogre::Camera* camera, const BenchmarkSchedule& schedule);
    ~BenchmarkRun();

    void update(float dt);
    bool isFinished() const;

    // The position in the run (for F5 also the phase of the table); the phase of the
    // table measured now.
    int32_t getPhase() const { return phase; }
    int32_t getPhaseCount() const { return phaseCount; }
    int tablePhase() const { return order[phase]; }
    int round() const { return int(size_t(phase) / phasesPerRound) + 1; }
    bool isOnOrbitPath() const { return orbitPath; }
    uint32_t getFrameCount() const { return frameCount; }
    bool isPaired() const { return pairedBlocks != nullptr; }
    // A paired run draws each of its phases in one frame before its first block, counting nothing.
    bool isWarmingUp() const { return phase >= 0 && phase < warmUpBlocks; }
    std::string resultsText() const { return results.str(); }
    const std::vector<MeasuredPhase>& measuredPhases() const { return measured; }

private:
    void startNextPhase();
    void showPhase(const BenchmarkPhase& row);
    void placeCamera();
    void closePhase(bool completed);
    bool scheduleNextBlock();
    // A paired run numbers its blocks from 1 after the warm-up.
    int visitNumber() const { return isPaired() ? phase + 1 - warmUpBlocks : round(); }
    float pathFraction() const;

    BenchmarkStage* stage;
    Ogre::Camera* camera;
    float phaseTime;
    std::unique_ptr<PairedBlocks> pairedBlocks; // null unless paired
    int32_t phase;
    int32_t phaseCount;
    bool orbitPath;
    uint32_t frameCount;
    const float warmUpTime;    // a paired block's settle
    const float phaseDuration; // a paired block's settle and counted seconds
    const Ogre::Vector3 pathStart;
    const Ogre::Vector3 pathEnd;
    bool finished;
    std::ostringstream results;
    std::vector<BenchmarkPhase> table;
    BenchmarkOrbit orbit;
    size_t phasesPerRound;
    std::vector<int> order; // the phase of the table at each position of the run
    std::vector<PairedBlocks::Block> blocks; // paired: the block at each position, the warm-up's first
    int warmUpBlocks = 0;
    float maxSeconds;
    std::chrono::steady_clock::time_point started;
    ControlInput control;
    FrameTimeFile frameTimes;
    ResultFile phaseResults; // "Results.csv", or "Blocks.csv" when paired
    std::vector<MeasuredPhase> measured;
};

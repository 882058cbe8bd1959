#pragma once

#include <Ogre.h>
#include <cstdint>
#include <sstream>
#include <vector>

#include "benchmark/BenchmarkOptions.h"
#include "benchmark/FrameTimeFile.h"
#include "benchmark/PhaseTable.h"
#include "benchmark/ResultFile.h"

class BenchmarkStage;

// The scripted measurement: phases of six seconds, frames counted after one second of
// warm-up, their times written to "Frames.csv" and each phase's frames and counted
// seconds to "Results.csv" as the run goes, the results logged to "Application.log" at
// the end. F5 runs every phase of the table once; a schedule runs chosen phases round
// by round.
class BenchmarkRun {
public:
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
    std::string resultsText() const { return results.str(); }

private:
    void startNextPhase();
    void showPhase(const BenchmarkPhase& row);
    void placeCamera();
    void closePhase(bool completed);

    BenchmarkStage* stage;
    Ogre::Camera* camera;
    float phaseTime;
    int32_t phase;
    int32_t phaseCount;
    bool orbitPath;
    uint32_t frameCount;
    const float warmUpTime;
    const float phaseDuration;
    const Ogre::Vector3 pathStart;
    const Ogre::Vector3 pathEnd;
    bool finished;
    std::ostringstream results;
    std::vector<BenchmarkPhase> table;
    BenchmarkOrbit orbit;
    size_t phasesPerRound;
    std::vector<int> order; // the phase of the table at each position of the run
    FrameTimeFile frameTimes;
    ResultFile phaseResults; // "Results.csv"
};

#pragma once

#include <Ogre.h>
#include <cstdint>
#include <sstream>

class DemoApplication;

// The scripted measurement started with F5: phases of six seconds, frames counted
// after one second of warm-up, results logged to "Application.log" at the end.
class BenchmarkRun {
public:
    BenchmarkRun(DemoApplication* application, Ogre::Camera* camera);
    ~BenchmarkRun();

    void update(float dt);
    bool isFinished() const;

    int32_t getPhase() const { return phase; }
    int32_t getPhaseCount() const { return phaseCount; }
    bool isOnOrbitPath() const { return orbitPath; }
    uint32_t getFrameCount() const { return frameCount; }
    std::string resultsText() const { return results.str(); }

private:
    void startNextPhase();
    void placeCamera();

    DemoApplication* application;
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
};

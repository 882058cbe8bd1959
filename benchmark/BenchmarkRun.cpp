#include "benchmark/BenchmarkRun.h"

#include <cmath>

#include "benchmark/ApplicationLog.h"
#include "benchmark/BenchmarkStage.h"
#include "benchmark/CsvField.h"

namespace {
BenchmarkSchedule everyPhaseOnce(const BenchmarkStage& stage)
{
    const size_t count = makePhaseTable(stage.benchmarkMeshes(), stage.materialNames(), stage.buildingMaterialNames()).size();
    BenchmarkSchedule schedule{{}, 1};
    for (size_t p = 0; p < count; ++p)
        schedule.phases.push_back(int(p));
    return schedule;
}
}

BenchmarkRun::BenchmarkRun(BenchmarkStage* stage, Ogre::Camera* camera)
    : BenchmarkRun(stage, camera, everyPhaseOnce(*stage))
{
}

BenchmarkRun::BenchmarkRun(BenchmarkStage* stage, Ogre::Camera* camera, const BenchmarkSchedule& schedule)
    : stage(stage), camera(camera), phaseTime(0), phase(-1), phaseCount(0), orbitPath(false), frameCount(0),
      warmUpTime(benchmarkWarmUpSeconds), phaseDuration(benchmarkPhaseSeconds), pathStart(-0.2f, 0.5f, 0.1f), pathEnd(-0.1f, 0.5f, 0.2f),
      finished(false), table(makePhaseTable(stage->benchmarkMeshes(), stage->materialNames(), stage->buildingMaterialNames())),
      orbit(benchmarkOrbit(stage->benchmarkMeshes())),
      phasesPerRound(schedule.phases.size()), frameTimes("Frames.csv"),
      phaseResults("Results.csv")
{
    for (int round = 0; round < schedule.rounds; ++round)
        order.insert(order.end(), schedule.phases.begin(), schedule.phases.end());
    phaseResults.write("phase,round,test,variant,instances,frames,counted_seconds\n");
    phaseResults.flush();

    results << "\nBENCHMARK\nSystem information:";
    // The option map is ordered by name, so the header lists the options sorted.
    const Ogre::ConfigOptionMap& options = Ogre::Root::getSingleton().getRenderSystem()->getConfigOptions();
    for (const auto& option : options)
        results << "\n  " << option.first << ": " << option.second.currentValue;
    // Anything but the whole table once says which phases its rows are, so the rows
    // can be told apart round by round.
    bool wholeTableOnce = order.size() == table.size();
    for (size_t i = 0; wholeTableOnce && i < order.size(); ++i)
        wholeTableOnce = order[i] == int(i);
    if (!wholeTableOnce) {
        results << "\nPhases:";
        for (int p : schedule.phases)
            results << " " << p;
        results << "\nRounds: " << schedule.rounds;
    }
    results << "\nResults:\n";
    phaseCount = int32_t(order.size());
    startNextPhase();
}

BenchmarkRun::~BenchmarkRun()
{
    if (!finished) {
        closePhase(false);
        logApplicationMessage("BENCHMARKING ABORTED, NOT FINISHED!");
        results << "\n" << "BENCHMARKING ABORTED, NOT FINISHED!";
    }
    logApplicationMessage(results.str());
}

void BenchmarkRun::update(float dt)
{
    phaseTime += dt;
    if (phaseTime >= phaseDuration)
        startNextPhase();
    if (phaseTime >= warmUpTime) {
        ++frameCount;
        frameTimes.record(dt);
    }
    placeCamera();
}

bool BenchmarkRun::isFinished() const
{
    return finished;
}

// A phase cut short keeps its frame times; only a completed one has a results line,
// as only it has a frame count in the log.
void BenchmarkRun::closePhase(bool completed)
{
    if (phase < 0 || phase >= phaseCount)
        return;
    const double countedSeconds = frameTimes.endPhase();
    if (!completed)
        return;
    const BenchmarkPhase& row = table[order[phase]];
    phaseResults.print("%d,%d,%s,%s,%d,%u,%.6f\n", order[phase], round(), csvField(row.test).c_str(),
                       csvField(row.variant).c_str(), row.instances(), frameCount, countedSeconds);
    phaseResults.flush();
}

void BenchmarkRun::startNextPhase()
{
    if (phase != -1) {
        results << frameCount << "\n";
        closePhase(true);
    }
    results << "  ";
    phaseTime = 0;
    ++phase;
    frameCount = 0;
    const int p = phase;

    std::ostringstream progress;
    progress << "Vantorel version 10"
             << "\nRunning benchmark"
             << "\nProgress: phase " << p + 1 << " of " << phaseCount << " (" << float(p) * phaseDuration << "s of "
             << float(phaseCount) * phaseDuration << "s elapsed)"
             << "\nCurrently testing: ";

    if (p < phaseCount) {
        frameTimes.startPhase(order[p], round());
        const BenchmarkPhase& row = table[order[p]];
        progress << row.description;
        showPhase(row);
        orbitPath = row.orbitPath;
        results << row.test << "\t" << row.variant << "\t" << row.instances() << "\t";
    } else {
        results << "Finished benchmarking!";
        finished = true;
    }

    stage->setOverlayTexts(progress.str(), "");
}

void BenchmarkRun::showPhase(const BenchmarkPhase& row)
{
    // A grid that shrinks takes its new size before its new mesh, one that grows after
    // it, so no large grid is built only to be replaced at once.
    if (row.gridSize < stage->shownGridSize()) {
        stage->setGridSize(row.gridSize);
        stage->selectMeshNamed(row.meshFile);
    } else {
        stage->selectMeshNamed(row.meshFile);
        stage->setGridSize(row.gridSize);
    }
    if (!row.materialName.empty())
        stage->selectMaterialNamed(row.materialName);
    // After the material: its selection resets the frequencies to their defaults.
    if (row.wallFrequency > 0)
        stage->setWallFrequencies(Ogre::Vector3(row.wallFrequency));
}

void BenchmarkRun::placeCamera()
{
    const float a = phaseTime / phaseDuration;
    if (orbitPath) {
        const float theta = 6.2832f * a;
        const Ogre::Vector3& c = orbit.centre;
        camera->setPosition(
            Ogre::Vector3(c.x + orbit.radius * std::sin(theta), c.y, c.z + orbit.radius * std::cos(theta)));
        camera->lookAt(c);
        return;
    }
    const Ogre::Vector3 position = (1 - a) * pathStart + a * pathEnd;
    camera->setPosition(position);
    camera->lookAt(position + Ogre::Vector3(1, 0, -1));
}

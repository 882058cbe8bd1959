#include "benchmark/BenchmarkRun.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unistd.h>

#include "benchmark/ApplicationLog.h"
#include "benchmark/BenchmarkStage.h"
#include "common/CsvField.h"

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
    : stage(stage), camera(camera), phaseTime(0),
      pairedBlocks(schedule.paired
                       ? std::make_unique<PairedBlocks>(schedule.paired->ratios, schedule.paired->pathShift)
                       : nullptr),
      phase(-1),
      phaseCount(0), orbitPath(false), frameCount(0),
      warmUpTime(schedule.paired ? schedule.paired->settleSeconds : benchmarkWarmUpSeconds),
      phaseDuration(schedule.paired ? schedule.paired->settleSeconds + schedule.paired->blockSeconds
                                    : benchmarkPhaseSeconds),
      pathStart(-0.2f, 0.5f, 0.1f), pathEnd(-0.1f, 0.5f, 0.2f),
      finished(false), table(makePhaseTable(stage->benchmarkMeshes(), stage->materialNames(), stage->buildingMaterialNames())),
      orbit(benchmarkOrbit(stage->benchmarkMeshes())), phasesPerRound(schedule.phases.size()),
      maxSeconds(schedule.paired ? schedule.paired->maxSeconds : 0), started(std::chrono::steady_clock::now()),
      control(STDIN_FILENO), frameTimes("Frames.csv", schedule.paired ? "block" : "round"),
      phaseResults(schedule.paired ? "Blocks.csv" : "Results.csv")
{
    if (isPaired()) {
        blocks = pairedBlocks->warmUp();
        warmUpBlocks = int(blocks.size());
        for (const PairedBlocks::Block& block : blocks)
            order.push_back(block.phase);
        phaseResults.write("block,ratio,pair,phase,test,variant,instances,frames,counted_seconds,path_position\n");
    } else {
        for (int round = 0; round < schedule.rounds; ++round)
            order.insert(order.end(), schedule.phases.begin(), schedule.phases.end());
        phaseResults.write("phase,round,test,variant,instances,frames,counted_seconds\n");
    }
    phaseResults.flush();

    results << "\nBENCHMARK\nSystem information:";
    // The option map is ordered by name, so the header lists the options sorted.
    const Ogre::ConfigOptionMap& options = Ogre::Root::getSingleton().getRenderSystem()->getConfigOptions();
    for (const auto& option : options)
        results << "\n  " << option.first << ": " << option.second.currentValue;
    // Anything but the whole table once says which phases its rows are, so the rows
    // can be told apart round by round.
    bool wholeTableOnce = !isPaired() && order.size() == table.size();
    for (size_t i = 0; wholeTableOnce && i < order.size(); ++i)
        wholeTableOnce = order[i] == int(i);
    if (isPaired()) {
        results << "\nPhases:";
        for (int p : schedule.phases)
            results << " " << p;
        results << "\nPaired ratios:";
        for (const PairedRatio& ratio : schedule.paired->ratios)
            results << " " << ratio.row;
        results << "\nBlocks: " << schedule.paired->blockSeconds << " s counted after " << warmUpTime << " s";
    } else if (!wholeTableOnce) {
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
    if (isWarmingUp()) {
        // Each phase of the warm-up is drawn in one frame, counted nowhere.
        startNextPhase();
        placeCamera();
        return;
    }
    // A paired block lasts until it has counted frames enough for a rate, however slow
    // they are: a block of none would leave its pair without a draw.
    if (phaseTime >= phaseDuration && (!isPaired() || frameCount >= minimumBlockFrames))
        startNextPhase();
    // A paired block counts only frames begun after its settle: at a frame or two a
    // second, the frame that crosses it is mostly the switch.
    if ((isPaired() ? phaseTime - dt : phaseTime) >= warmUpTime) {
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
    if (phase < 0 || phase >= phaseCount || isWarmingUp())
        return;
    const double countedSeconds = frameTimes.endPhase();
    if (!completed)
        return;
    const BenchmarkPhase& row = table[order[phase]];
    if (isPaired()) {
        const PairedBlocks::Block& block = blocks[phase];
        phaseResults.print("%d,%d,%d,%d,%s,%s,%d,%u,%.6f,%.6f\n", visitNumber(), block.ratio, block.pair, block.phase,
                           csvField(row.test).c_str(), csvField(row.variant).c_str(), row.instances(), frameCount,
                           countedSeconds, block.pathPosition);
    } else {
        phaseResults.print("%d,%d,%s,%s,%d,%u,%.6f\n", order[phase], round(), csvField(row.test).c_str(),
                           csvField(row.variant).c_str(), row.instances(), frameCount, countedSeconds);
        measured.push_back({order[phase], frameCount, countedSeconds});
    }
    phaseResults.flush();
}

void BenchmarkRun::startNextPhase()
{
    if (phase != -1 && !isWarmingUp()) {
        results << frameCount << "\n";
        closePhase(true);
    }
    phaseTime = 0;
    ++phase;
    frameCount = 0;
    const int p = phase;
    if (isPaired())
        phaseCount = size_t(p) < blocks.size() || scheduleNextBlock() ? p + 1 : p;
    const bool warmingUp = isWarmingUp();
    if (!warmingUp)
        results << "  ";

    std::ostringstream progress;
    progress << "Vantorel version 10"
             << "\nRunning benchmark";
    if (warmingUp) {
        progress << "\nProgress: warming up, phase " << p + 1 << " of " << warmUpBlocks;
    } else if (isPaired() && p < phaseCount) {
        const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - started;
        progress << "\nProgress: block " << visitNumber() << ", pair " << blocks[p].pair << " of ratio "
                 << blocks[p].ratio << " (" << int(elapsed.count()) << "s elapsed)";
    } else {
        progress << "\nProgress: phase " << p + 1 << " of " << phaseCount << " (" << float(p) * phaseDuration
                 << "s of " << float(phaseCount) * phaseDuration << "s elapsed)";
    }
    progress << "\nCurrently testing: ";

    if (p < phaseCount) {
        const BenchmarkPhase& row = table[order[p]];
        progress << row.description;
        showPhase(row);
        orbitPath = row.orbitPath;
        if (!warmingUp) {
            frameTimes.startPhase(order[p], visitNumber());
            results << row.test << "\t" << row.variant << "\t" << row.instances() << "\t";
        }
    } else {
        results << "Finished benchmarking!";
        finished = true;
    }

    stage->setOverlayTexts(progress.str(), "");
}

// The controller's lines and the limit decide whether another block follows; true when it does.
bool BenchmarkRun::scheduleNextBlock()
{
    bool stop = false;
    for (const std::string& line : control.readLines()) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::vector<int> rows;
        for (int row; words >> row;)
            rows.push_back(row);
        if (command == "stop")
            stop = true;
        else if (command == "measure" && !pairedBlocks->measureOnly(rows))
            std::cerr << "VantorelDemo: none of '" << line << "' is a ratio measured here" << std::endl;
        else if (command != "measure" && !command.empty())
            std::cerr << "VantorelDemo: ignoring the command '" << line << "'" << std::endl;
    }
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - started;
    if (stop || control.controllerGone() || (maxSeconds > 0 && elapsed.count() >= maxSeconds))
        return false;
    blocks.push_back(pairedBlocks->next());
    order.push_back(blocks.back().phase);
    return true;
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

// A paired block holds the camera still at its pair's place on the stretch a phase's
// counted frames follow: a block sweeping the stretch in time saw another part of it
// than its partner whenever their frame rates differed. Over a ratio's pairs the places
// cover the stretch evenly, there and back, so the pairs measure what a phase measures.
float BenchmarkRun::pathFraction() const
{
    if (!isPaired())
        return phaseTime / phaseDuration;
    const float countedFrom = benchmarkWarmUpSeconds / benchmarkPhaseSeconds;
    const size_t block = size_t(std::max(phase, 0));
    const float position = block < blocks.size() ? blocks[block].pathPosition : 0.0f;
    return countedFrom + (1 - countedFrom) * stretchFraction(position);
}

void BenchmarkRun::placeCamera()
{
    const float a = pathFraction();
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

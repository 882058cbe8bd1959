#include "benchmark/BenchmarkRun.h"

#include <cmath>

#include "benchmark/ApplicationLog.h"
#include "demo/DemoApplication.h"

BenchmarkRun::BenchmarkRun(DemoApplication* application, Ogre::Camera* camera)
    : application(application), camera(camera), phaseTime(0), phase(-1), phaseCount(0), orbitPath(false),
      frameCount(0), warmUpTime(1.0f), phaseDuration(6.0f), pathStart(-0.2f, 0.5f, 0.1f), pathEnd(-0.1f, 0.5f, 0.2f),
      finished(false)
{
    results << "\nBENCHMARK\nSystem information:";
    // The option map is ordered by name, so the header lists the options sorted.
    const Ogre::ConfigOptionMap& options = Ogre::Root::getSingleton().getRenderSystem()->getConfigOptions();
    for (const auto& option : options)
        results << "\n  " << option.first << ": " << option.second.currentValue;
    results << "\nResults:\n";
    phaseCount = application->materialCount() + 92;
    startNextPhase();
}

BenchmarkRun::~BenchmarkRun()
{
    if (!finished) {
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
    if (phaseTime >= warmUpTime)
        ++frameCount;
    placeCamera();
}

bool BenchmarkRun::isFinished() const
{
    return finished;
}

void BenchmarkRun::startNextPhase()
{
    if (phase != -1)
        results << frameCount << "\n";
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

    if (p < 50) {
        progress << "polygonized interiors versus Vantorelled interiors";
        const bool polygonized = p % 2 == 0;
        application->selectMesh(polygonized ? application->meshCount() - 2 : application->meshCount() - 1);
        const int n = p / 2 + 1;
        application->setGridSize(n);
        orbitPath = false;
        results << "polygonized versus Vantorelled\t" << (polygonized ? "polygonized\t" : "VT\t") << n * n << "\t";
    } else if (p < 90) {
        // Twenty frequencies from 10 to 200, first on a textured then on an untextured material.
        const bool textured = p < 70;
        const float f = float(10 * (p - (textured ? 49 : 69)));
        const char* const variant = textured ? "with textures" : "without textures";
        progress << "number of walls in the interior, " << variant;
        application->setGridSize(1);
        application->selectMesh(0);
        application->selectMaterial(textured ? 15 : 6);
        application->setWallFrequencies(Ogre::Vector3(f, f, f));
        orbitPath = false;
        results << "Frequency of the interior walls (" << variant << ")\t" << f << "\t1\t";
    } else if (p < 92) {
        progress << "early z out on and off";
        const bool earlyZOut = p == 91;
        application->setGridSize(1);
        application->selectMesh(3);
        application->selectMaterial(earlyZOut ? 16 : 13);
        orbitPath = true;
        results << "Early z out\tEarly z-out " << (earlyZOut ? "on" : "off") << "\t1\t";
    } else if (p < phaseCount) {
        progress << "Vantorel with different materials";
        application->setGridSize(1);
        application->selectMesh(0);
        application->selectMaterial(p - 92);
        orbitPath = false;
        results << "Different materials\t" << application->currentMaterialName() << "\t1\t";
    } else {
        results << "Finished benchmarking!";
        finished = true;
    }

    application->setOverlayTexts(progress.str(), "");
}

void BenchmarkRun::placeCamera()
{
    const float a = phaseTime / phaseDuration;
    if (orbitPath) {
        const float theta = 6.2832f * a;
        camera->setPosition(Ogre::Vector3(15.5f + 22.1f * std::sin(theta), 0.5f, 22.1f * std::cos(theta) - 15.5f));
        camera->lookAt(Ogre::Vector3(15.5f, 0.5f, -15.5f));
        return;
    }
    const Ogre::Vector3 position = (1 - a) * pathStart + a * pathEnd;
    camera->setPosition(position);
    camera->lookAt(position + Ogre::Vector3(1, 0, -1));
}

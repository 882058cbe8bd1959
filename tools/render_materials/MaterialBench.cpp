#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "MaterialRenderer.h"
#include "phases/PhaseTable.h"
#include "phases/RatioTable.h"
#include "common/Catalogues.h"
#include "common/ExtendedCatalogue.h"
#include "common/LiveParameters.h"

// Frame rates of catalogue materials at 1280 x 720, the camera orbiting as the program's
// orbit camera does, for the comparisons the materials are meant to win: the program's
// headline ratios (phases/RatioTable.cpp) between two phases of one mesh.
//
// Both cases of a comparison render the same views: whole circles of the orbit, taken in
// turns a few frames at a time, so a load that comes and goes on the machine weighs on
// both alike. Besides frames per second of wall time, the bench reports process CPU time
// per frame (the GL driver's threads included).
//
// Usage (from the run directory): material_bench [circles [material [material] [many|tower]]]
// With materials named, compares those instead, on the box (or on the many buildings, or
// on the extended catalogue's round tower).

namespace {

struct Orbit {
    std::string mesh;
    Ogre::Vector3 target;
    float radius;
    float height;
};

struct Case {
    std::string material;
    Orbit orbit;
    Ogre::Vector3 frequencies;  // zero: the material's default
};

struct Measure {
    int frames = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double fps() const { return frames / wallSeconds; }
    double cpuMillisecondsPerFrame() const { return 1000.0 * cpuSeconds / frames; }
};

// The benchmark's orbit round the many buildings, and the box's orbit of the catalogue
// at the same eye height.
Orbit manyBuildingsOrbit()
{
    const std::vector<BenchmarkMesh> meshes = benchmarkMeshesOf(meshCatalogueRows());
    const BenchmarkOrbit orbit = benchmarkOrbit(meshes);
    for (const BenchmarkMesh& mesh : meshes) {
        if (mesh.role == BenchmarkMeshRole::orbitTarget)
            return {mesh.meshFile, orbit.centre, orbit.radius, orbit.centre.y};
    }
    return {};
}

Orbit boxOrbit(const Orbit& manyBuildings)
{
    for (const MeshEntry& row : meshCatalogueRows()) {
        if (row.meshFile == "Box.mesh")
            return {row.meshFile, row.target, row.orbitRadius, manyBuildings.height};
    }
    return {};
}

const Orbit kManyBuildings = manyBuildingsOrbit();
const Orbit kBox = boxOrbit(kManyBuildings);
// The round tower's orbit of the extended mesh rows, at the same eye height.
const Orbit kTower = {extendedMeshCatalogueRows()[0].meshFile, extendedMeshCatalogueRows()[0].target,
                      extendedMeshCatalogueRows()[0].orbitRadius, kManyBuildings.height};
const Ogre::Vector3 kDefaultWallFrequencies = findLiveParameter(wallFrequenciesUniform)->defaultValue;

double cpuNow()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void setFrequencies(const std::string& material, const Ogre::Vector3& frequencies)
{
    Ogre::Pass* pass = parameterPass(material);
    if (!pass->hasFragmentProgram())
        return;
    Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
    if (parameters->_findNamedConstantDefinition("wallFrequencies"))
        parameters->setNamedConstant("wallFrequencies", frequencies);
}

const int kFramesPerCircle = 120;
const int kFramesPerTurn = 10;

// Frame index of the orbit: 3 degrees a frame.
void renderOrbitFrame(MaterialRenderer& renderer, const Orbit& orbit, int index)
{
    const float angle = Ogre::Math::TWO_PI * float(index % kFramesPerCircle) / float(kFramesPerCircle);
    lookAt(renderer,
           Ogre::Vector3(orbit.target.x + std::cos(angle) * orbit.radius, orbit.height,
                         orbit.target.z + std::sin(angle) * orbit.radius),
           orbit.target);
    renderer.target->update();
    // Reading a pixel back waits until the frame is really drawn.
    unsigned char pixel[4];
    renderer.target->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), Ogre::PixelBox(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel));
}

// Renders frames first .. first + count - 1 of the orbit.
void runTurn(MaterialRenderer& renderer, const Case& test, int first, int count, Measure& measure)
{
    showMesh(renderer, test.orbit.mesh);
    useMaterial(renderer, test.material);
    setFrequencies(test.material, test.frequencies == Ogre::Vector3::ZERO ? kDefaultWallFrequencies : test.frequencies);
    renderOrbitFrame(renderer, test.orbit, first);  // settles the switch, not counted
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuNow();
    for (int i = 0; i < count; ++i)
        renderOrbitFrame(renderer, test.orbit, first + i);
    measure.frames += count;
    measure.wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    measure.cpuSeconds += cpuNow() - cpuStart;
    setFrequencies(test.material, kDefaultWallFrequencies);
}

struct Comparison {
    std::string what;
    Case faster;
    Case slower;
    double goal;  // least ratio of the frame rates
};

// A phase of the program's benchmark as the bench renders it: its material on its mesh,
// on the orbit of the many buildings where the phase orbits them, else round the box.
Case caseOf(const BenchmarkPhase& phase)
{
    const Orbit& orbit = phase.orbitPath ? kManyBuildings : kBox;
    const float f = phase.wallFrequency;
    return {phase.materialName, orbit, f > 0 ? Ogre::Vector3(f, f, f) : Ogre::Vector3::ZERO};
}

std::vector<Comparison> headlineComparisons()
{
    std::vector<std::string> materials;
    for (const MaterialEntry& row : materialCatalogueRows())
        materials.push_back(row.materialName);
    const std::vector<BenchmarkPhase> table = makePhaseTable(benchmarkMeshesOf(meshCatalogueRows()), materials);
    std::vector<Comparison> comparisons;
    for (const BenchmarkRatio& ratio : makeRatioTable(table, {})) {
        const BenchmarkPhase& numerator = table[ratio.numerator];
        const BenchmarkPhase& denominator = table[ratio.denominator];
        // The grid of buildings keeps its own materials and many copies: the bench shows
        // one mesh in a catalogue material.
        if (numerator.materialName.empty() || denominator.materialName.empty() || numerator.gridSize != 1 ||
            denominator.gridSize != 1)
            continue;
        comparisons.push_back({ratio.name, caseOf(numerator), caseOf(denominator), ratio.goal});
    }
    return comparisons;
}

void printCase(const Case& test, const Measure& measure)
{
    char frequencies[64] = "";
    if (test.frequencies != Ogre::Vector3::ZERO)
        std::snprintf(frequencies, sizeof frequencies, " f=%g", test.frequencies.x);
    std::printf("  %-48s%-8s %-20s %7.2f fps %8.2f CPU ms/frame\n", test.material.c_str(), frequencies,
                test.orbit.mesh.c_str(), measure.fps(), measure.cpuMillisecondsPerFrame());
}

}  // namespace

int main(int argc, char** argv)
{
    const int circles = argc > 1 ? std::atoi(argv[1]) : 1;
    MaterialRenderer renderer = startMaterialRenderer(1280, 720, "material_bench.log");
    std::vector<Comparison> comparisons;
    if (argc > 2) {
        const bool many = std::string(argv[argc - 1]) == "many";
        const bool tower = std::string(argv[argc - 1]) == "tower";
        const int materials = argc - 2 - (many || tower ? 1 : 0);
        const Orbit orbit = many ? kManyBuildings : tower ? kTower : kBox;
        const std::string other = materials > 1 ? argv[3] : argv[2];
        comparisons.push_back({"named materials", {argv[2], orbit, {}}, {other, orbit, {}}, 0.0});
    }
    if (comparisons.empty())
        comparisons = headlineComparisons();
    for (const Comparison& comparison : comparisons) {
        Measure faster, slower;
        for (int first = 0; first < circles * kFramesPerCircle; first += kFramesPerTurn) {
            runTurn(renderer, comparison.faster, first, kFramesPerTurn, faster);
            runTurn(renderer, comparison.slower, first, kFramesPerTurn, slower);
        }
        const double wallRatio = faster.fps() / slower.fps();
        const double cpuRatio = slower.cpuMillisecondsPerFrame() / faster.cpuMillisecondsPerFrame();
        std::printf("%s (goal >= %.2f): %.2f by frame rate, %.2f by CPU time per frame\n", comparison.what.c_str(),
                    comparison.goal, wallRatio, cpuRatio);
        printCase(comparison.faster, faster);
        printCase(comparison.slower, slower);
        std::fflush(stdout);
    }
    stopMaterialRenderer(renderer);
    return 0;
}

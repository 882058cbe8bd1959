// The panel's cost: the frame rate of the fully textured rooms at 25 x 25 with the panel
// shown over that with it hidden, in one run. The two alternate in blocks (ABBA, so a
// drifting load weighs on both alike); each pair of blocks gives one ratio, and the figure
// is their mean with a 95 % interval over the pairs, and each block says the CPU time a
// frame of the main thread and of the whole process. A measurement, not a test.
// Usage: panel_cost [pairs] [block seconds]    (from the run directory, on an X server)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "TestDemo.h"

namespace {
using Clock = std::chrono::steady_clock;

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Where a block's time goes: the CPU of the thread that builds and submits the frames, and
// that of the whole process (with llvmpipe's drawing threads), in milliseconds a frame.
struct CpuShare {
    double mainThread = 0, process = 0;
};

// Frames a second over the block's seconds, after a second to settle.
double blockRate(TestDemo& demo, double seconds, CpuShare& cpu)
{
    auto last = Clock::now();
    const auto frame = [&] {
        const auto now = Clock::now();
        demo.renderFrame(std::chrono::duration<float>(now - last).count());
        last = now;
    };
    for (const auto settle = last + std::chrono::seconds(1); Clock::now() < settle;)
        frame();
    const auto start = Clock::now();
    const double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    int frames = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        frame();
        ++frames;
    }
    cpu.mainThread = 1000 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
    cpu.process = 1000 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
    return frames / std::chrono::duration<double>(Clock::now() - start).count();
}

void showPanel(TestDemo& demo, bool shown)
{
    if (demo.panel.isShown() != shown)
        demo.panel.toggle();
    demo.renderFrame(0.01f);
}

// Student's t for a two-sided 95 % interval, by degrees of freedom (1 to 30).
double studentT(int freedom)
{
    static const double t[] = {12.71, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                               2.201, 2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                               2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    return t[std::clamp(freedom, 1, 30) - 1];
}
}

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 4.0;
    TestDemo demo(1280, 720);
    if (!demo.start())
        return EXIT_FAILURE;
    demo.selectMeshNamed("Box.mesh");
    demo.selectMaterialNamed("VT_DiffuseCube_FullyTexturedRooms");
    demo.setGridSize(25);
    // The camera stands still, looking over the grid: every block draws the same frames.
    demo.cameraMode.freeCamera = 1;
    demo.getCamera()->setPosition(Ogre::Vector3(-6, 8, 6));
    demo.getCamera()->lookAt(Ogre::Vector3(24, 0, -24));
    showPanel(demo, true);
    showPanel(demo, false);

    std::vector<double> ratios;
    for (int p = 0; p < pairs; ++p) {
        const bool shownFirst = p % 2 == 1;
        double shown = 0, hidden = 0;
        CpuShare shownCpu, hiddenCpu;
        for (bool panel : {shownFirst, !shownFirst}) {
            showPanel(demo, panel);
            (panel ? shown : hidden) = blockRate(demo, seconds, panel ? shownCpu : hiddenCpu);
        }
        ratios.push_back(shown / hidden);
        std::printf("pair %d: shown %.2f fps, hidden %.2f fps, ratio %.4f; CPU ms a frame shown / hidden: "
                    "main thread %.2f / %.2f, process %.2f / %.2f\n",
                    p + 1, shown, hidden, ratios.back(), shownCpu.mainThread, hiddenCpu.mainThread, shownCpu.process,
                    hiddenCpu.process);
        std::fflush(stdout);
    }
    double mean = 0;
    for (double r : ratios)
        mean += r;
    mean /= double(ratios.size());
    double variance = 0;
    for (double r : ratios)
        variance += (r - mean) * (r - mean);
    variance /= double(ratios.size() - 1);
    const double half = studentT(int(ratios.size()) - 1) * std::sqrt(variance / double(ratios.size()));
    std::printf("shown / hidden frame rate: %.4f, 95 %% interval %.4f to %.4f (%zu pairs of %.0f s blocks)\n", mean,
                mean - half, mean + half, ratios.size(), seconds);
    return EXIT_SUCCESS;
}
